#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class btCollisionShape;
class btRigidBody;

namespace engine {
class Collider;
}

namespace physics {

class PhysicsWorld;

enum class ForceMode {
  Force,           // newtons, spread over the next fixed step
  Acceleration,    // m/s², over the next fixed step, whatever the mass
  Impulse,         // newton-seconds, at once: velocity changes by impulse / mass
  VelocityChange,  // m/s, at once, whatever the mass
};

// Makes the colliders of its object and its children (down to another Rigidbody) one body,
// its centre of mass in the middle of its solid colliders (weighted by their size; without any
// it is a point mass at the object's origin). Dynamic: simulated under gravity and contacts,
// its pose written back to the transform after each fixed step. Kinematic: follows its
// transform every step and pushes dynamic bodies aside.
//
// The fields may change at any time; the next fixed step applies them. Moving the transform of
// a dynamic body teleports it (its velocity is kept).
class Rigidbody : public engine::Component {
 public:
  // Out of line: the Bullet members are only declared here.
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1.0f;  // kilograms, above 0
  // Of the body's surfaces, 0 or more: a contact grips by the product of its two sides'
  // frictions, a static collider's being 0.5 (so 0.5 meets one at 0.25, 1 at 0.5).
  float friction = 0.5f;
  bool isKinematic = false;
  bool useGravity = true;

  // Applied at the centre of mass. A kinematic body ignores forces.
  void AddForce(const engine::Vector3& force, ForceMode mode = ForceMode::Force);
  engine::Vector3 velocity() const;
  // Ignored by a kinematic body: its velocity comes from how its transform moves.
  void SetVelocity(const engine::Vector3& value);
  // Moves the object and its body at once. A kinematic body then travels there during the next
  // step, pushing what is in its way; a dynamic one is teleported.
  void MovePosition(const engine::Vector3& position);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  // The body as simulated (built first if it was just enabled); null while disabled.
  btRigidBody* Simulated() const;
  // The same, with changed fields applied first.
  btRigidBody* Current();

  std::unique_ptr<btRigidBody> body;
  // The compound of several parts, or a stand-in without parts; null when the body uses its
  // single part's own shape.
  std::unique_ptr<btCollisionShape> ownShape;
  std::vector<engine::Collider*> parts;     // solid colliders
  std::vector<engine::Collider*> triggers;  // trigger colliders carried along
  // Centre of mass from the object's origin, in the object's rotated frame.
  engine::Vector3 centerOfMass{0.0f};
  // The object's world pose when the body and the transform last agreed.
  engine::Vector3 syncedPosition{0.0f};
  engine::Quaternion syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // The field values the body was built with.
  float builtMass = 0.0f;
  float builtFriction = 0.5f;
  bool builtKinematic = false;
  bool builtGravity = true;
};

}  // namespace physics
