#pragma once
#include "platform/engine/Component.h"

namespace physics {
class BoxCollider;
class Rigidbody;
}  // namespace physics

namespace fps {

// An arrow: its object carries a Rigidbody and a BoxCollider. One stuck in a character is
// kinematic with a trigger collider; when the character dies it is released and falls to the
// ground as a loose pickup.
class Arrow : public engine::Component {
 public:
  // Set once released: it falls (and can be picked up).
  bool falling = false;

  physics::Rigidbody* rigidbody() const;
  physics::BoxCollider* boxCollider() const;

  // Detaches it where it is, makes its body fall and its collider solid, and tags it "Usable"
  // for the player's pickup trigger.
  void Release();
};

}  // namespace fps
