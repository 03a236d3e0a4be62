// The look controller: its angle clamp, the direct rotation from the look pad, the frozen view
// at time scale 0, third person and dead-zone aiming.
#include <gtest/gtest.h>

#include "game/controls/InputControl.h"
#include "game/controls/SmoothMouseLook.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/touch/OnScreenControls.h"
#include "tests/support/TestEngine.h"

namespace {

TEST(ClampAngle, TruncatingRemainderThenClamp) {
  struct Case {
    float angle, min, max, result;
  };
  // The remainder keeps the sign of the angle: -725 becomes -5, where a remainder that is never
  // negative would give 355 and be clamped to 85. A full 360 becomes 0 even when the range
  // includes it, and 100 is only clamped.
  for (const Case& c : {Case{370, -360, 360, 10}, Case{-370, -360, 360, -10}, Case{100, -85, 85, 85},
                        Case{-725, -85, 85, -5}, Case{360, -360, 360, 0}}) {
    EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(c.angle, c.min, c.max), c.result) << c.angle;
  }
}

// The look component sits on a child of the player, while the camera is a separate object tied to
// the player only by playerObj. All of this is wired up before the first frame, in which the
// components start.
class LookTest : public ::testing::Test {
 protected:
  LookTest() {
    engine::GameObject* player = engine.world().CreateObject("Player");
    player->AddComponent<fps::PlayerVitals>();
    input = player->AddComponent<InputControl>();
    pivot = engine.world().CreateObject("ViewPivot", player);
    look = pivot->AddComponent<SmoothMouseLook>();
    engine::GameObject* camera = engine.world().CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<fps::CameraControl>()->playerObj = player;
    look->XSensitivity = look->YSensitivity = 0.3f;
    engine.Frames(1);
  }
  void Pad(float x, float y) {
    touch::OnScreenControls::current().HoldAxis("Mouse X", x);
    touch::OnScreenControls::current().HoldAxis("Mouse Y", y);
  }
  float Yaw() const { return pivot->transform.localEulerAngles().y; }

  testing_support::TestEngine engine;
  InputControl* input = nullptr;
  engine::GameObject* pivot = nullptr;
  SmoothMouseLook* look = nullptr;
};

TEST_F(LookTest, StartFindsThePlayersInputThroughTheCamera) { EXPECT_EQ(look->InputComponent.Get(), input); }

TEST_F(LookTest, PadTurnsTheViewBySensitivityAFrame) {
  // The turn in degrees is the pad's value times the sensitivity: 10 × 0.3 = 3 and 10 × 0.03 =
  // 0.3. The yaw adds up over both cases, so each is measured from its own starting angle.
  for (auto [sensitivity, turn] : {std::pair{0.3f, 3.0f}, std::pair{0.03f, 0.3f}}) {
    look->XSensitivity = sensitivity;
    const float before = Yaw();
    Pad(10.0f, 0.0f);
    engine.Frames(1);
    Pad(0.0f, 0.0f);
    EXPECT_NEAR(Yaw() - before, turn, 1e-3f) << sensitivity;
  }
}

TEST_F(LookTest, NothingTurnsWhileTimeStandsStill) {
  engine::Time::SetTimeScale(0.0f);
  // At normal speed this pad value would turn the view by 3 degrees in each frame.
  Pad(10.0f, 10.0f);
  engine.Frames(3);
  EXPECT_NEAR(Yaw(), 0.0f, 1e-4f);
  EXPECT_EQ(look->rotationY, 0.0f);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(LookTest, PitchMayPassTheLimitForOneFrame) {
  look->rotationY = 85.0f;
  // Divided by the sensitivity of 0.3, so that the pad adds exactly 2 degrees. The clamp comes
  // before this addition, so 85 becomes 87 for one frame, and the next frame brings it back to 85.
  Pad(0.0f, 2.0f / 0.3f);
  engine.Frames(1);
  EXPECT_NEAR(look->rotationY, 87.0f, 1e-3f);
  // Looking up is a negative turn about x, and -87 reads back as 273.
  EXPECT_NEAR(pivot->transform.localEulerAngles().x, 360.0f - 87.0f, 1e-2f);
  Pad(0.0f, 0.0f);
  engine.Frames(1);
  EXPECT_NEAR(look->rotationY, 85.0f, 1e-3f);
}

TEST_F(LookTest, ThirdPersonLeavesTheObjectAloneButKeepsTheLookState) {
  look->thirdPerson = true;
  // A recoil other than 0 shows that xQuaternion includes it on top of rotationX.
  look->recoilX = 1.5f;
  Pad(1.0f, 0.0f);  // lookX 1 at 60 frames a second: 4 degrees at the default multiplier
  engine.Frames(1);
  EXPECT_NEAR(Yaw(), 0.0f, 1e-4f);
  EXPECT_NEAR(look->horizontalDelta, 4.0f, 1e-2f);
  const engine::Quaternion expected = glm::angleAxis(glm::radians(look->rotationX + look->recoilX), engine::Vector3(0, 1, 0));
  // Two unit quaternions have a dot product of 1 when they are the same rotation with the same
  // sign.
  EXPECT_NEAR(glm::dot(look->xQuaternion, expected), 1.0f, 1e-5f);
}

// The pad acts on the view by two paths: through lookX into horizontalDelta, which this mode shuts
// off, and directly by sensitivity, which still gives 10 × 0.3 = 3 degrees.
TEST_F(LookTest, DeadZoneAimingIgnoresLookXButThePadStillTurns) {
  look->dzAiming = true;
  touch::OnScreenControls::current().HoldAxis("Horizontal", 0.0f);
  Pad(10.0f, 0.0f);
  engine.Frames(1);
  EXPECT_NEAR(look->horizontalDelta, 0.0f, 1e-4f) << "lookX " << input->lookX << " is not added";
  EXPECT_NEAR(Yaw(), 3.0f, 1e-3f);
}

}  // namespace
