#pragma once
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Bounds.h"

class btCollisionObject;
class btCollisionShape;

namespace physics {
class PhysicsWorld;
class Rigidbody;
}  // namespace physics

// The only physics class in namespace engine: components receive trigger reports as engine::Collider.
namespace engine {

// A shape on an object. Solid colliders block bodies; a trigger blocks nothing and reports
// what touches it (Component::OnTriggerEnter/Stay/Exit on both objects).
//
// A collider moves with the nearest enabled Rigidbody on its object or a parent; without one
// it is static. It joins the simulation at the next fixed step or query after it is enabled,
// with the pose, fields and object scale of that moment; the layer is read by each query. A
// static collider is not watched afterwards: call Refresh() after moving it or changing its
// fields, or give a collider that keeps moving a kinematic Rigidbody.
class Collider : public Component {
 public:
  // Out of line: the Bullet members are only declared here.
  Collider();
  ~Collider() override;

  bool isTrigger = false;
  Vector3 center{0.0f};  // of the shape, in the object's local space

  // The body this collider moves with, or null for a static collider.
  physics::Rigidbody* attachedRigidbody() const;
  // The world-space box around the shape as simulated (a point at the object's position
  // while the collider has no shape in the simulation).
  physics::Bounds bounds() const;
  // Re-reads the pose, scale and fields now; trigger contacts carry on without new reports.
  void Refresh();
  // False for shapes that can only be static.
  virtual bool CanMove() const { return true; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The shape for the current fields at this absolute object scale, centred on its origin, or
  // null when the fields describe no usable shape (after logging why).
  virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;
  // A size field read for a shape: a negative value is logged and its magnitude used (0 for
  // a value that is not a number).
  float Magnitude(float value, const char* field) const;
  // Logs a problem with this collider, naming its type and object.
  void Complain(const std::string& problem) const;

 private:
  friend class physics::PhysicsWorld;

  enum class State { Off, Pending, Built };

  State state = State::Off;
  std::unique_ptr<btCollisionShape> shape;
  // Its own Bullet object when static or a trigger; null for a solid part of a body.
  std::unique_ptr<btCollisionObject> object;
  physics::Rigidbody* body = nullptr;
  // Pose of the shape in the body's frame.
  Vector3 offsetPosition{0.0f};
  Quaternion offsetRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
