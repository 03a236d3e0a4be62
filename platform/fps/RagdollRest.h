#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/physics/Rigidbody.h"

namespace fps {

// Puts a ragdoll to sleep once it lies still: when every body under the object has moved
// slower than `restSpeed` for `restSeconds`, they all sleep. Left alone, a heap of jointed
// limbs twitches for many seconds before the physics engine lets it rest, and each costs as
// much as a fight meanwhile. A shot or a blast wakes it, and it is watched again.
class RagdollRest : public engine::Component {
 public:
  float restSpeed = 0.5f;  // metres a second
  float restSeconds = 0.75f;

  bool resting() const { return asleep; }

  void Start() override;
  void FixedUpdate() override;

 private:
  std::vector<engine::Handle<physics::Rigidbody>> bodies;
  float still = 0.0f;
  bool asleep = false;
};

}  // namespace fps
