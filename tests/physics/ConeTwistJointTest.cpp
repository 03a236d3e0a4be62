/*
 * Hangs a limb from a fixed block and checks that the joint holds, limits the swing, and lets go
 * when the block is disabled or destroyed. The fixture sets up the bodies and the joint's fields,
 * and each test runs fixed steps before it looks at the result. What joined() reports is checked
 * alongside where the limb really is.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/physics/ConeTwistJoint.h"
#include "tests/physics/PhysicsFixture.h"

namespace physics_testing {
namespace {

using engine::Vector3;

// A fixed block with a 1 m limb hanging from its underside by a joint at y = 4.
class HangingLimbTest : public PhysicsTest {
 protected:
  // The block's underside is at 4.25 - 0.25 = 4 and the limb's top at 3.5 + 0.5 = 4, so they meet
  // at the joint. The joint's anchor is in the limb's own space, half its length up.
  HangingLimbTest() {
    anchor = Body(&Box("Anchor", Vector3(0.0f, 4.25f, 0.0f), Vector3(0.5f))->gameObject(), true);
    limb = Body(&Box("Limb", Vector3(0.0f, 3.5f, 0.0f), Vector3(0.2f, 1.0f, 0.2f))->gameObject());
    joint = limb->gameObject().AddComponent<physics::ConeTwistJoint>();
    joint->connectedBody = anchor;
    joint->anchor = Vector3(0.0f, 0.5f, 0.0f);
    joint->axis = Vector3(0.0f, -1.0f, 0.0f);
    joint->swingLimit1 = joint->swingLimit2 = 30.0f;
  }

  // Uses the same local point as the joint's anchor, so the two must be changed together.
  Vector3 Socket() const { return limb->transform().TransformPoint(Vector3(0.0f, 0.5f, 0.0f)); }
  // Degrees between the limb and straight down.
  float Swing() const {
    const Vector3 down = -limb->transform().up();
    // Rounding can push the dot product just past 1, where acos gives NaN; std::max would then
    // quietly skip that step's reading.
    return glm::degrees(std::acos(std::clamp(glm::dot(down, Vector3(0.0f, -1.0f, 0.0f)), -1.0f, 1.0f)));
  }

  physics::Rigidbody* anchor;
  physics::Rigidbody* limb;
  physics::ConeTwistJoint* joint;
};

TEST_F(HangingLimbTest, TheLimbHangsFromItsSocketAndSwingsNoFurtherThanTheLimit) {
  FixedSteps(1);
  ASSERT_TRUE(joint->joined());
  limb->SetVelocity(Vector3(6.0f, 0.0f, 0.0f));
  float widest = 0.0f;
  for (int step = 0; step < 150; ++step) {
    FixedSteps(1);
    // The limb swings back within the run, so the widest angle is kept from every step.
    widest = std::max(widest, Swing());
    EXPECT_LT(glm::distance(Socket(), Vector3(0.0f, 4.0f, 0.0f)), 0.05f) << "step " << step;
  }
  EXPECT_GT(widest, 20.0f) << "the push swung it";
  // Leaves 4 degrees over the 30 degree limit for the solver to give a little.
  EXPECT_LT(widest, 34.0f) << "the cone held it";
}

TEST_F(HangingLimbTest, TheJointHoldsAcrossABodyRebuiltByAChangedField) {
  FixedSteps(5);
  limb->mass = 3.0f;  // rebuilds the Bullet body at the next step
  FixedSteps(50);
  EXPECT_TRUE(joint->joined());
  EXPECT_LT(glm::distance(Socket(), Vector3(0.0f, 4.0f, 0.0f)), 0.05f);
}

TEST_F(HangingLimbTest, WithItsOtherBodyDisabledTheJointLetsGoAndJoinsAgainWhenItComesBack) {
  FixedSteps(2);
  anchor->SetEnabled(false);
  FixedSteps(10);
  EXPECT_FALSE(joint->joined());
  // The limb's centre began at 3.5, so this asks for a drop of more than 0.1 m.
  EXPECT_LT(limb->transform().position().y, 3.4f) << "falling free";

  anchor->SetEnabled(true);
  FixedSteps(1);
  EXPECT_TRUE(joint->joined());
}

TEST_F(HangingLimbTest, DestroyingEitherObjectLeavesNothingBehind) {
  FixedSteps(2);
  engine->world().Destroy(&anchor->gameObject());
  FixedSteps(10);  // the destruction runs at the end of the first frame
  // The joint sits on the limb, which is still alive, so it can be asked. Once the limb is
  // destroyed below, the pointer must not be used.
  EXPECT_FALSE(joint->joined());
  engine->world().Destroy(&limb->gameObject());
  FixedSteps(2);
}

}  // namespace
}  // namespace physics_testing
