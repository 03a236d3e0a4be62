// The joints of the simulation: each joins once both its bodies are built, and leaves while
// either is rebuilt or removed (Bullet's constraints point at the bodies themselves).
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace physics {
namespace {

// Turns the X axis (the twist axis of Bullet's cone-twist constraint) onto `direction`.
engine::Quaternion TwistFrame(const engine::Vector3& direction) {
  const float length = glm::length(direction);
  if (!(length > 1e-6f)) return engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::rotation(engine::Vector3(1.0f, 0.0f, 0.0f), direction / length);
}

// A frame given in an object's space, as Bullet wants it: in its body's centre-of-mass frame.
btTransform InBodyFrame(const engine::Vector3& position, const engine::Quaternion& rotation,
                        const engine::Vector3& centerOfMass) {
  return ToBullet(position - centerOfMass, rotation);
}

float Radians(float degrees) { return glm::radians(std::clamp(degrees, 0.0f, 180.0f)); }

}  // namespace

void PhysicsWorld::Add(ConeTwistJoint& joint) {
  joints.push_back(&joint);
  jointsWaiting = true;
}

void PhysicsWorld::Remove(ConeTwistJoint& joint) {
  if (joint.constraint) dynamics->removeConstraint(joint.constraint.get());
  joint.constraint.reset();
  std::erase(joints, &joint);
}

void PhysicsWorld::Unjoin(const Rigidbody& rigidbody) {
  if (!rigidbody.body) return;
  for (ConeTwistJoint* joint : joints) {
    if (!joint->constraint) continue;
    const btTypedConstraint& held = *joint->constraint;
    if (&held.getRigidBodyA() != rigidbody.body.get() && &held.getRigidBodyB() != rigidbody.body.get()) continue;
    dynamics->removeConstraint(joint->constraint.get());
    joint->constraint.reset();
    jointsWaiting = true;
  }
}

void PhysicsWorld::Join() {
  if (!jointsWaiting) return;
  jointsWaiting = false;
  for (ConeTwistJoint* joint : joints) {
    if (joint->constraint) continue;
    Rigidbody* own = joint->gameObject().GetComponent<Rigidbody>();
    Rigidbody* connected = joint->connectedBody.Get();
    if (!own || !connected || own == connected || !own->body || !connected->body) continue;

    if (!joint->framesCaptured) {
      // The rest pose: where the two objects stand now.
      const engine::Transform& mine = own->transform();
      const engine::Transform& theirs = connected->transform();
      const engine::Vector3 worldAnchor = joint->transform().TransformPoint(joint->anchor);
      const engine::Quaternion worldFrame = joint->transform().rotation() * TwistFrame(joint->axis);
      joint->ownFramePosition = glm::inverse(mine.rotation()) * (worldAnchor - mine.position());
      joint->ownFrameRotation = glm::inverse(mine.rotation()) * worldFrame;
      joint->connectedFramePosition = glm::inverse(theirs.rotation()) * (worldAnchor - theirs.position());
      joint->connectedFrameRotation = glm::inverse(theirs.rotation()) * worldFrame;
      joint->framesCaptured = true;
    }
    auto constraint = std::make_unique<btConeTwistConstraint>(
        *own->body, *connected->body,
        InBodyFrame(joint->ownFramePosition, joint->ownFrameRotation, own->centerOfMass),
        InBodyFrame(joint->connectedFramePosition, joint->connectedFrameRotation, connected->centerOfMass));
    // Bullet: swing span 1 about the frame's Z axis, span 2 about its Y axis, twist about X.
    constraint->setLimit(Radians(joint->swingLimit1), Radians(joint->swingLimit2), Radians(joint->twistLimit));
    dynamics->addConstraint(constraint.get(), true);
    own->body->activate();
    connected->body->activate();
    joint->constraint = std::move(constraint);
  }
}

}  // namespace physics
