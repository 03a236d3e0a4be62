#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

class btTypedConstraint;

namespace physics {

class Rigidbody;

// A ball-and-socket joint with limits, for limbs (ragdolls): it holds the Rigidbody on its own
// object to `connectedBody` at `anchor`, lets it swing in a cone around `axis` and twist about
// it. The two bodies do not collide with each other.
//
// The rest pose is the pose of both objects when the joint first joins the simulation (at the
// next fixed step or query after both bodies are enabled); the limits are measured from there.
// The joint does nothing while either body is disabled or gone.
class ConeTwistJoint : public engine::Component {
 public:
  // Out of line: the Bullet constraint is only declared here.
  ConeTwistJoint();
  ~ConeTwistJoint() override;

  engine::Handle<Rigidbody> connectedBody;
  // In this object's local space: the socket, and the direction the limb points from it.
  engine::Vector3 anchor{0.0f};
  engine::Vector3 axis{0.0f, 1.0f, 0.0f};
  // Degrees: how far the limb may swing away from the axis, in the two directions across it,
  // and how far it may twist about it.
  float swingLimit1 = 45.0f;
  float swingLimit2 = 45.0f;
  float twistLimit = 20.0f;

  // True while the joint holds its bodies together in the simulation.
  bool joined() const { return constraint != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  std::unique_ptr<btTypedConstraint> constraint;
  // The joint's frame in each object's space, captured when it first joins (rest pose).
  bool framesCaptured = false;
  engine::Vector3 ownFramePosition{0.0f};
  engine::Quaternion ownFrameRotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vector3 connectedFramePosition{0.0f};
  engine::Quaternion connectedFrameRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace physics
