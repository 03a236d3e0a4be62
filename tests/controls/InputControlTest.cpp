// The input record: direction buttons, clamped movement, the look response curve,
// the direction-pad latches and the restarting player.
#include <gtest/gtest.h>

#include "game/controls/InputControl.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/touch/OnScreenControls.h"
#include "tests/support/TestEngine.h"

namespace {

// Feeds simulated input to an InputControl and checks the fields it fills in. The fixture puts it
// on a player object beside a PlayerVitals in a fresh engine, and gtest builds a new fixture for
// each test, so held buttons don't leak between tests. A test sets buttons or axes, runs frames so
// that the component reads them, and then checks the record, so the order of set, frame and check
// matters.
class InputControlTest : public ::testing::Test {
 protected:
  InputControlTest() {
    engine::GameObject* player = engine.world().CreateObject("Player");
    vitals = player->AddComponent<fps::PlayerVitals>();
    input = player->AddComponent<InputControl>();
    engine.Frames(1);
  }
  // A value set here stays in force over later frames until it is set again, so a release needs
  // its own call with false.
  void Button(const std::string& name, bool held) { engine::Input::current().SetButton(name, held); }
  void Axis(const std::string& name, float value) { engine::Input::current().SetAxis(name, value); }
  void Screen(const std::string& name, float value) { touch::OnScreenControls::current().HoldAxis(name, value); }

  testing_support::TestEngine engine;
  fps::PlayerVitals* vitals = nullptr;
  InputControl* input = nullptr;
};

TEST_F(InputControlTest, AccelerateInputIsSquaredAndScaledBySmoothedFrameTime) {
  struct Case {
    float frame, in, out;
  };
  // The square keeps the sign of the input, so -0.5 gives -0.25. The frame time counts in
  // sixtieths of a second: a full input gives 1 at 1/60 and 2 at 1/30.
  for (const Case& c : {Case{1.0f / 30.0f, 1.0f, 2.0f}, Case{1.0f / 60.0f, 1.0f, 1.0f},
                        Case{1.0f / 60.0f, -0.5f, -0.25f}}) {
    engine.Frames(120, c.frame);  // long enough for the smoothed frame time to settle
    ASSERT_NEAR(engine::Time::smoothDeltaTime(), c.frame, 1e-4f);
    EXPECT_NEAR(InputControl::AccelerateInput(c.in), c.out, 5e-3f) << c.in << " at " << c.frame;
  }
}

TEST_F(InputControlTest, DirectionButtonsAndStickAddBeforeClamping) {
  struct Case {
    bool left, right, forward, back;
    float stickX;
    float moveXButton, moveYButton, moveX;
  };
  // Opposite buttons cancel out. In the third case button and stick sum to 2 and are clamped to 1;
  // in the last the stick takes the button's 1 back to 0, while moveXButton still reads 1.
  for (const Case& c : {Case{true, true, true, true, 0.0f, 0.0f, 0.0f, 0.0f},
                        Case{true, false, false, true, 0.0f, -1.0f, -1.0f, -1.0f},
                        Case{false, true, true, false, 1.0f, 1.0f, 1.0f, 1.0f},
                        Case{false, true, false, false, -1.0f, 1.0f, 0.0f, 0.0f}}) {
    Button("Left", c.left);
    Button("Right", c.right);
    Button("Forward", c.forward);
    Button("Back", c.back);
    Screen("Horizontal", c.stickX);
    engine.Frames(2);
    EXPECT_EQ(input->moveXButton, c.moveXButton);
    EXPECT_EQ(input->moveYButton, c.moveYButton);
    EXPECT_FLOAT_EQ(input->moveX, c.moveX);
  }
}

TEST_F(InputControlTest, DirectionPadPressLastsOneFrameAndTheOtherSideKeepsItsPress) {
  struct Frame {
    float x;
    bool rightHold, rightPress, leftHold, leftPress;
  };
  // The fifth row swings back to the right one frame after the left press: leftPress stays set
  // although leftHold has dropped, and only the centred pad of the last row clears it.
  const Frame frames[] = {{1, true, true, false, false},  {1, true, false, false, false},
                          {1, true, false, false, false}, {-1, false, false, true, true},
                          {1, true, true, false, true},   {0, false, false, false, false}};
  for (const Frame& f : frames) {
    Axis("Xbox Dpad X", f.x);
    engine.Frames(1);
    EXPECT_EQ(input->xboxDpadRightHold, f.rightHold) << f.x;
    EXPECT_EQ(input->xboxDpadRightPress, f.rightPress) << f.x;
    EXPECT_EQ(input->xboxDpadLeftHold, f.leftHold) << f.x;
    EXPECT_EQ(input->xboxDpadLeftPress, f.leftPress) << f.x;
  }
  Axis("Xbox Dpad Y", -1);
  // The press shows in the first frame, so a second one is needed to see it gone while the hold
  // remains.
  engine.Frames(2);
  EXPECT_TRUE(input->xboxDpadDownHold);
  EXPECT_FALSE(input->xboxDpadDownPress);
  EXPECT_FALSE(input->xboxDpadUpHold);
}

TEST_F(InputControlTest, PressedButtonsReadForOneFrameAndHeldOnesWhileHeld) {
  Button("Use", true);
  Button("Select Weapon 3", true);
  engine.Frames(1);
  EXPECT_TRUE(input->usePress);
  EXPECT_TRUE(input->useHold);
  EXPECT_TRUE(input->selectWeap3Press);
  EXPECT_TRUE(input->SelectWeaponPress(3));
  engine.Frames(1);
  EXPECT_FALSE(input->usePress);
  EXPECT_TRUE(input->useHold);
  EXPECT_FALSE(input->selectWeap3Press);
  Button("Use", false);
  engine.Frames(1);
  EXPECT_TRUE(input->usePressUp);
  EXPECT_FALSE(input->useHold);
}

TEST_F(InputControlTest, ButtonMethodsKeepTheirLastValueAndSprintStartsOn) {
  EXPECT_TRUE(input->sprintHold);
  input->Reload(true);
  input->GunChange(1.0f);
  // No frame resets what the button methods set, so both values outlast all three.
  engine.Frames(3);
  EXPECT_TRUE(input->reloadPress);
  EXPECT_EQ(input->mouseWheel, 1.0f);
}

TEST_F(InputControlTest, RestartingPlayerDropsFireAndKeepsEverythingElse) {
  Screen("Horizontal", 1.0f);
  engine.Frames(1);
  input->Fire(true);
  vitals->restarting = true;
  // The stick is reversed only once the player is restarting, so a moveX still at 1 shows that the
  // axis was not read again.
  Screen("Horizontal", -1.0f);
  engine.Frames(1);
  EXPECT_FALSE(input->fireHold);
  EXPECT_EQ(input->moveX, 1.0f);
}

}  // namespace
