/*
 * Registers the joint's fields with checks on their values, and hands the joint to the
 * PhysicsWorld while it is enabled. The constraint itself is made and dropped by the world, which
 * needs both bodies built first.
 */
#include "platform/physics/ConeTwistJoint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/FieldCodec.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace physics {
namespace {
const engine::Registration<ConeTwistJoint> registration(
    "ConeTwistJoint", [](engine::TypeBuilder<ConeTwistJoint>& type) {
      type.Field("connectedBody", &ConeTwistJoint::connectedBody)
          .Field("anchor", &ConeTwistJoint::anchor)
          .Field("axis", &ConeTwistJoint::axis)
          .Field("swingLimit1", &ConeTwistJoint::swingLimit1)
          .Field("swingLimit2", &ConeTwistJoint::swingLimit2)
          .Field("twistLimit", &ConeTwistJoint::twistLimit)
          .Check([](const ConeTwistJoint& joint, engine::CheckReport& report) {
            if (!joint.connectedBody) report.Problem("connectedBody", "a joint needs the body it holds on to");
            // Written as a negated comparison so that an axis containing NaN is reported too; a
            // plain "<=" would let it through.
            if (!(glm::length(joint.axis) > 1e-6f)) report.Problem("axis", "must be a direction, not (0, 0, 0)");
            const auto limit = [&](float value, const char* field) {
              // The same negated form catches NaN limits. Both ends are allowed, so 0 and 180 pass
              // and 180.5 is reported.
              if (!(value >= 0.0f && value <= 180.0f)) {
                report.Problem(field, "must be from 0 to 180 degrees, found " + std::to_string(value));
              }
            };
            limit(joint.swingLimit1, "swingLimit1");
            limit(joint.swingLimit2, "swingLimit2");
            limit(joint.twistLimit, "twistLimit");
          });
    });
}  // namespace

ConeTwistJoint::ConeTwistJoint() = default;
ConeTwistJoint::~ConeTwistJoint() = default;

void ConeTwistJoint::OnEnable() { PhysicsWorld::Get().Add(*this); }

void ConeTwistJoint::OnDisable() { PhysicsWorld::Get().Remove(*this); }

}  // namespace physics
