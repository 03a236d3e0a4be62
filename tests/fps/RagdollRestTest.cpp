// A ragdoll of two jointed boxes dropped onto the ground: it sleeps once it lies still, a hit
// wakes it, and it sleeps again.
#include "platform/fps/RagdollRest.h"

#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "tests/fps/FpsScene.h"

namespace {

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

TEST(RagdollRest, SleepsOnceStillWakesWhenHitAndSleepsAgain) {
  fps_testing::FpsScene world(scene);
  auto* rest = world.Get<fps::RagdollRest>("Ragdoll");
  auto* hips = world.Get<physics::Rigidbody>("Ragdoll/Hips");
  auto* chest = world.Get<physics::Rigidbody>("Ragdoll/Chest");
  world.engine.RunFor(0.3f);
  EXPECT_FALSE(rest->resting()) << "still falling";
  world.engine.RunFor(4.0f);
  ASSERT_TRUE(rest->resting());
  EXPECT_TRUE(hips->IsSleeping() && chest->IsSleeping()) << "every body sleeps";
  EXPECT_LT(hips->transform().position().y, 0.5f) << "on the ground, not frozen in the air";

  const float before = chest->transform().position().x;
  chest->AddForce({4, 2, 0}, physics::ForceMode::VelocityChange);
  world.engine.RunFor(0.1f);
  EXPECT_FALSE(rest->resting()) << "the hit woke it";
  world.engine.RunFor(5.0f);
  EXPECT_GT(chest->transform().position().x, before + 0.2f) << "and it moved";
  EXPECT_TRUE(rest->resting());
}
