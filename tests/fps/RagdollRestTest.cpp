// A ragdoll of two jointed boxes dropped onto the ground: once it lies still its bodies stop,
// and its limbs stay where they fell as colliders that shots still strike.
#include "platform/fps/RagdollRest.h"

#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/fps/FpsScene.h"

namespace {

// The ground's top is at y = 0 and the hips start with their underside at 0.9. The anchor is in
// the chest's scaled space: -0.5 of a height of 0.5 m is 0.25 m below its centre, at y = 1.1, just
// where the hips' top is.
constexpr const char* scene = R"({"objects": [
  {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
  {"name": "Ragdoll", "components": [{"type": "RagdollRest"}], "children": [
    {"id": "hips", "name": "Hips", "layer": 10, "transform": {"position": [0, 1.0, 0], "scale": [0.4, 0.2, 0.2]},
     "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 10}]},
    {"name": "Chest", "layer": 10, "transform": {"position": [0, 1.35, 0.05], "scale": [0.45, 0.5, 0.25]},
     "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 15},
                    {"type": "ConeTwistJoint", "connectedBody": "hips", "anchor": [0, -0.5, 0], "axis": [0, 1, 0],
                     "swingLimit1": 25, "swingLimit2": 25, "twistLimit": 15}]}]}]})";

}  // namespace

TEST(RagdollRest, OnceStillItsLimbsStayWhereTheyFellAndStillStopShots) {
  fps_testing::FpsScene world(scene);
  auto* rest = world.Get<fps::RagdollRest>("Ragdoll");
  auto* chest = world.Get<physics::Rigidbody>("Ragdoll/Chest");
  // Under ordinary gravity 0.3 s is a fall of about 0.44 m, half of the 0.9 m to the ground.
  world.engine.RunFor(0.3f);
  EXPECT_FALSE(rest->resting()) << "still falling";
  world.engine.RunFor(4.0f);
  ASSERT_TRUE(rest->resting());
  EXPECT_FALSE(chest->isActiveAndEnabled()) << "no longer simulated";
  const engine::Vector3 lying = chest->transform().position();
  // Even upright on the hips the chest's centre would be no higher than 0.2 + 0.25 = 0.45.
  EXPECT_LT(lying.y, 0.5f) << "on the ground, not stopped in the air";

  world.engine.RunFor(2.0f);
  EXPECT_EQ(chest->transform().position(), lying) << "it stays put";
  // The ray starts 3 m over the limb and runs 5 m, well past the ground's surface, so it would
  // report the ground if the limb had lost its collider.
  const auto shot = physics::Physics::Raycast(lying + engine::Vector3(0, 3, 0), {0, -1, 0}, 5.0f);
  ASSERT_TRUE(shot.has_value());
  EXPECT_EQ(shot->gameObject->name, "Chest") << "a shot from above strikes the limb, not the ground under it";
}
