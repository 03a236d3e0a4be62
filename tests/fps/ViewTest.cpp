// The view: the framework's look driver on the pivot and the camera that follows it, with the
// body walking, landing and dying under it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/CameraShake.h"
#include "platform/fps/CharacterMotor.h"
#include "platform/fps/EngineInputSource.h"
#include "platform/fps/FrameworkLook.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/touch/OnScreenControls.h"
#include "tests/fps/FpsScene.h"
#include "tests/support/EmptyHooks.h"

using engine::Vector3;
using fps::CameraControl;
using fps::FrameworkLook;

namespace {

// The camera has no position of its own here: its place comes from following the pivot, 1.6 m
// above the player's feet. ViewKickTest swaps the look component by searching this text, so its
// spelling there must stay in step.
const std::string viewScene = R"({"objects": [
  {"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
  {"id": "player", "name": "Player", "layer": 8, "components": [
     {"type": "EngineInputSource"}, {"type": "CharacterMotor"}, {"type": "PlayerVitals"},
     {"type": "CapsuleCollider"}, {"type": "Rigidbody", "isKinematic": true}],
   "children": [{"id": "pivot", "name": "ViewPivot", "transform": {"position": [0, 1.6, 0]}, "components": [{"type": "FrameworkLook"}]}]},
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraControl", "playerObj": "player", "viewPivot": "pivot"}]}
]})";

class ViewTest : public ::testing::Test {
 protected:
  // One frame is run before any test, so the components have started and the camera is already at
  // the pivot.
  ViewTest() : scene(viewScene) { scene.engine.Frames(1); }

  FrameworkLook& look() { return *scene.Get<FrameworkLook>("Player/ViewPivot"); }
  engine::Transform& camera() { return scene.Find("Main Camera")->transform; }
  // The pivot's height in the world, taken fresh at each call, so that camera height minus this
  // leaves only what the view adds to the body's movement.
  float Eye() { return scene.Find("Player/ViewPivot")->transform.position().y; }
  void Mouse(float x, float y) {
    engine::Input::current().SetAxis("Mouse X", x);
    engine::Input::current().SetAxis("Mouse Y", y);
  }
  // The view's pitch, positive up, in degrees.
  float Pitch() { return glm::degrees(std::asin(camera().forward().y)); }
  void Frames(int count) { scene.engine.Frames(count); }

  testing_support::EmptyHooks<fps::PlayerVitals> none;
  fps_testing::FpsScene scene;
};

}  // namespace

TEST_F(ViewTest, TheRecordTurnsThePivotAndTheCameraLooksAlongIt) {
  Mouse(10.0f, 0.0f);
  Frames(1);
  // Zeroed after one frame so that the turn is counted once: 10 units at 1.6 degrees make 16.
  Mouse(0.0f, 0.0f);
  Frames(1);
  EXPECT_NEAR(look().rotationX, 16.0f, 1e-3f) << "10 units at 1.6 degrees each";
  // Yaw is measured from +Z towards +X, hence x before z in the arctangent.
  EXPECT_NEAR(glm::degrees(std::atan2(camera().forward().x, camera().forward().z)), 16.0f, 0.01f);
  EXPECT_EQ(CameraControl::Player(), scene.Find("Player"));

  // Would be 160 degrees at the same 1.6 a unit, far past the limit of 85.
  Mouse(0.0f, 100.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(look().rotationY, 85.0f) << "held at the pitch limit";
  EXPECT_NEAR(Pitch(), 85.0f, 0.01f);

  // The mouse is moved while time is stopped; at the usual rate 20 units would add 32 degrees in a
  // single frame.
  Mouse(20.0f, -20.0f);
  engine::Time::SetTimeScale(0.0f);
  Frames(3);
  // The scale is global and is put back before the test ends, so that later tests do not run on
  // stopped time.
  engine::Time::SetTimeScale(1.0f);
  EXPECT_NEAR(look().rotationX, 16.0f, 1e-3f) << "time stood still";
}

TEST_F(ViewTest, AKickShowsAtOnceAndIsFoldedIntoTheAim) {
  look().recoilY = 2.0f;
  Frames(1);
  EXPECT_NEAR(Pitch(), 2.0f, 0.05f) << "the kick shows in the same frame";
  // While the pending kick runs down, the angle takes up the same amount, so their sum and the
  // view stay at 2 degrees; the settling kick of -0.5 then brings it to 1.5.
  scene.engine.RunFor(0.3f);
  EXPECT_NEAR(look().recoilY, 0.0f, 0.01f);
  EXPECT_NEAR(look().rotationY, 2.0f, 0.01f) << "folded into the angle, where the view stays";
  look().recoilY = -0.5f;  // the weapon's settling back
  scene.engine.RunFor(0.3f);
  EXPECT_NEAR(Pitch(), 1.5f, 0.05f);
}

// The game's look controller turns the pivot from the look pad alone and keeps the recoil
// pending: a bare look state stands in for it here.
TEST(ViewKickTest, TheCameraShowsTheKickALookControllerKeepsPending) {
  testing_support::EmptyHooks<fps::PlayerVitals> none;
  std::string withBareLook = viewScene;
  const std::string framework = R"({"type": "FrameworkLook"})";
  // The search text must match the scene's spelling exactly: if it is not found, the position is
  // past the end of the string and replace throws.
  withBareLook.replace(withBareLook.find(framework), framework.size(), R"({"type": "LookState"})");
  fps_testing::FpsScene scene(withBareLook);
  scene.engine.Frames(1);
  auto& look = *scene.Get<fps::LookState>("Player/ViewPivot");
  engine::Transform& camera = scene.Find("Main Camera")->transform;
  look.recoilY = 3.0f;
  look.recoilX = 2.0f;
  scene.engine.Frames(1);
  // The pivot does not move, so the 3 degrees up and 2 degrees to the side seen below are added by
  // the camera itself from the pending recoil.
  EXPECT_NEAR(scene.Find("Player/ViewPivot")->transform.forward().y, 0.0f, 1e-4f) << "the pivot stays level";
  EXPECT_NEAR(glm::degrees(std::asin(camera.forward().y)), 3.0f, 0.05f) << "the view climbs by the kick";
  EXPECT_NEAR(glm::degrees(std::atan2(camera.forward().x, camera.forward().z)), 2.0f, 0.05f);
  // With a bare look state nothing folds the kick away, so the test clears it by hand.
  look.recoilY = 0.0f;
  look.recoilX = 0.0f;
  scene.engine.Frames(1);
  EXPECT_NEAR(camera.forward().y, 0.0f, 1e-4f) << "and settles with it";
}

TEST_F(ViewTest, WalkingBobsTheViewAndALandingDipsIt) {
  // Starting values the first frame is sure to replace: the eye height of about 1.6 lies above any
  // offset, and -1 below.
  float lowest = Eye(), highest = -1.0f;
  touch::OnScreenControls::current().HoldAxis("Vertical", 1.0f);
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    const float offset = camera().position().y - Eye();
    lowest = std::min(lowest, offset);
    highest = std::max(highest, offset);
  }
  EXPECT_LT(lowest, -0.03f) << "the view dips with each step";
  EXPECT_LE(highest, 1e-4f) << "and never rises over the eyes";
  touch::OnScreenControls::current().HoldAxis("Vertical", 0.0f);
  scene.engine.RunFor(1.0f);
  EXPECT_NEAR(camera().position().y, Eye(), 1e-3f) << "standing still, no bob";

  // Under ordinary gravity a drop of 4 m takes about 0.9 s, so the 90 frames, 1.5 s, cover the
  // landing and the recovery.
  scene.Get<fps::CharacterMotor>("Player")->Teleport({0, 4, 0});
  float deepest = 0.0f;
  for (int frame = 0; frame < 90; ++frame) {
    Frames(1);
    // Counted only on the ground, so that a camera trailing the body in the air is not taken for
    // the dip of the landing.
    if (scene.Get<fps::CharacterMotor>("Player")->grounded()) deepest = std::min(deepest, camera().position().y - Eye());
  }
  EXPECT_LT(deepest, -0.05f) << "a fall of 4 m dips the view on landing";
  EXPECT_NEAR(camera().position().y, Eye(), 0.005f) << "and it springs back";
}

TEST_F(ViewTest, ABlastShakesTheViewAndDeathDropsItToTheGround) {
  fps::CameraShake::Add(camera().position(), 5.0f, 10.0f, 1.0f);
  Frames(3);
  // The camera's rotation with the pivot's taken out; with no shake the two agree and the angle is
  // zero.
  EXPECT_GT(glm::degrees(glm::angle(camera().rotation() * glm::inverse(scene.Find("Player/ViewPivot")->transform.rotation()))),
            0.1f);
  // The shake is shared state and would otherwise disturb the resting pose checked below.
  fps::CameraShake::Clear();

  scene.Get<fps::PlayerVitals>("Player")->ApplyDamage(1000.0f);
  // Moved after the fatal damage, so a body that still answered would turn 16 degrees or more.
  Mouse(10.0f, 0.0f);
  scene.engine.RunFor(1.5f);
  EXPECT_NEAR(camera().position().y, 0.3f, 0.02f) << "the view lies by the feet";
  // An upright view has an up vector along y, giving a sum near 0; lying on its side the vector is
  // level and the sum is at least about 1.
  EXPECT_GT(std::abs(camera().up().x) + std::abs(camera().up().z), 0.8f) << "rolled onto its side";
  EXPECT_NEAR(look().rotationX, 0.0f, 1e-3f) << "the dead do not look round";
}
