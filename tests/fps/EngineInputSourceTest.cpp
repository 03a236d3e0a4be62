// The framework's own input source, fed through the engine's named inputs and the on-screen axes
// as the keyboard, the stick and the look pad feed them.
#include "platform/fps/EngineInputSource.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Input.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/touch/OnScreenControls.h"
#include "tests/fps/FpsScene.h"
#include "tests/support/EmptyHooks.h"

using engine::Vector2;
using fps::EngineInputSource;
using fps::InputRecord;

namespace {

// Each test sets keys, on-screen axes or the record's own button calls, runs a frame, then reads
// the fields the source has filled. Inputs reach the record only through that frame, so a check
// placed before Frame() would see the previous values.
class EngineInputSourceTest : public ::testing::Test {
 protected:
  EngineInputSourceTest()
      : scene(R"({"objects": [{"name": "Player", "components": [
                   {"type": "EngineInputSource"}, {"type": "PlayerVitals"}]}]})") {
    // The scene is woken but not stepped when built, so this frame gives every test a record that
    // has already been through an update.
    scene.engine.Frames(1);
  }

  EngineInputSource& record() { return *scene.Get<EngineInputSource>("Player"); }
  void Axis(const std::string& name, float value) { touch::OnScreenControls::current().HoldAxis(name, value); }
  void Button(const std::string& name, bool held) { engine::Input::current().SetButton(name, held); }
  void Frame() { scene.engine.Frames(1); }

  // Members are built in declaration order and destroyed in reverse, so the slots are emptied
  // before the scene wakes its PlayerVitals and the scene is gone before this object is.
  testing_support::EmptyHooks<fps::PlayerVitals> none;
  fps_testing::FpsScene scene;
};

}  // namespace

// The zone is measured on the stick's length, not per axis. Beyond it the length becomes (length -
// 0.15) / (1 - 0.15), so 0.575 gives 0.425 / 0.85 = 0.5, while (-0.6, 0.8), of length 1, comes
// back unchanged. Scaling each axis alone would turn that 0.6 into about 0.53.
TEST(InputRecordDeadZone, NothingInsideFullLengthAtTheRimLinearBetween) {
  const struct {
    Vector2 stick;
    Vector2 expected;
  } cases[] = {
      {{0.1f, 0.0f}, {0.0f, 0.0f}},
      {{0.0f, 0.1499f}, {0.0f, 0.0f}},
      {{0.0f, 1.0f}, {0.0f, 1.0f}},
      {{1.0f, 0.0f}, {1.0f, 0.0f}},
      {{0.0f, -1.0f}, {0.0f, -1.0f}},
      {{0.575f, 0.0f}, {0.5f, 0.0f}},
      {{-0.6f, 0.8f}, {-0.6f, 0.8f}},
      {{0.6f, 0.8f}, {0.6f, 0.8f}},
      {{0.0f, 0.0f}, {0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    const Vector2 out = InputRecord::DeadZone(c.stick, 0.15f);
    EXPECT_NEAR(out.x, c.expected.x, 1e-5f) << c.stick.x << ", " << c.stick.y;
    EXPECT_NEAR(out.y, c.expected.y, 1e-5f) << c.stick.x << ", " << c.stick.y;
  }
}

// moveXButton carries the keys alone, moveX the sum with the stick after its dead zone. Right key
// plus full stick is 2, held to 1; right key against a full left stick is 0. Every case sets all
// three inputs, so nothing carries over from the case before.
TEST_F(EngineInputSourceTest, KeysAndStickAddBeforeTheyAreHeldToOne) {
  const struct {
    const char* name;
    bool left, right;
    float stick;
    float moveXButton, moveX;
  } cases[] = {
      {"both keys cancel", true, true, 0.0f, 0.0f, 0.0f},
      {"key and stick the same way", false, true, 1.0f, 1.0f, 1.0f},
      {"key against the stick", false, true, -1.0f, 1.0f, 0.0f},
      {"stick alone, past the dead zone", false, false, -0.575f, 0.0f, -0.5f},
  };
  for (const auto& c : cases) {
    Button("Left", c.left);
    Button("Right", c.right);
    Axis("Horizontal", c.stick);
    Frame();
    EXPECT_FLOAT_EQ(record().moveXButton, c.moveXButton) << c.name;
    EXPECT_NEAR(record().moveX, c.moveX, 1e-5f) << c.name;
  }
}

// The two "Mouse X" values come from separate stores, the on-screen axes and the engine's input,
// and are summed: 2 + 0.05 = 2.05. The drag is smaller than the 0.15 used for the stick, so a dead
// zone on look would lose it.
TEST_F(EngineInputSourceTest, LookAddsTheCapturedMouseToThePadsDragAsItComes) {
  Axis("Mouse X", 0.05f);  // a tiny drag still aims
  engine::Input::current().SetAxis("Mouse X", 2.0f);
  engine::Input::current().SetAxis("Mouse Y", -1.0f);
  Frame();
  EXPECT_FLOAT_EQ(record().lookX, 2.05f);
  EXPECT_FLOAT_EQ(record().lookY, -1.0f);
}

TEST_F(EngineInputSourceTest, ButtonsAndDesktopInputsHoldTheirFields) {
  EXPECT_TRUE(record().sprintHold) << "sprint is on from the start";
  Button("Walk", true);
  Frame();
  EXPECT_FALSE(record().sprintHold);
  Button("Walk", false);
  // Walk is already released here, so the next check reads the effect of the on-screen call rather
  // than that of a held key.
  record().Sprint(false);
  Frame();
  EXPECT_FALSE(record().sprintHold);

  record().Fire(true);
  Button("Aim", true);
  record().Reload(true);
  Frame();
  EXPECT_TRUE(record().fireHold);
  EXPECT_TRUE(record().zoomHold);
  EXPECT_TRUE(record().reloadPress);
  Frame();
  EXPECT_TRUE(record().reloadPress) << "a reload button held down keeps asking";

  Button("Weapon Change", true);
  Frame();
  EXPECT_FLOAT_EQ(record().mouseWheel, 1.0f) << "the next weapon while held";
  Button("Weapon Change", false);
  record().GunChange(-1.0f);
  Frame();
  EXPECT_FLOAT_EQ(record().mouseWheel, -1.0f) << "the on-screen button's value";

  // Unlike reload above, a jump held over two frames presses only in the first, though Jump(true)
  // is called just once and never taken back.
  record().Jump(true);
  Frame();
  EXPECT_TRUE(record().jumpPress);
  EXPECT_TRUE(record().jumpHold);
  Frame();
  EXPECT_FALSE(record().jumpPress) << "one frame per press";
  EXPECT_TRUE(record().jumpHold);
}

TEST_F(EngineInputSourceTest, TheDirectionPadPressesInTheFirstFrameOfAHold) {
  engine::Input::current().SetAxis("Xbox Dpad X", 1.0f);
  Frame();
  EXPECT_TRUE(record().xboxDpadRightPress);
  for (int i = 0; i < 3; ++i) {
    Frame();
    EXPECT_FALSE(record().xboxDpadRightPress);
    EXPECT_TRUE(record().xboxDpadRightHold);
  }
  // The axis swings from right to left without passing through zero, and the left press must still
  // come in the very next frame, with the right hold dropped.
  engine::Input::current().SetAxis("Xbox Dpad X", -1.0f);
  Frame();
  EXPECT_TRUE(record().xboxDpadLeftPress);
  EXPECT_FALSE(record().xboxDpadRightHold);
  engine::Input::current().SetAxis("Xbox Dpad X", 0.0f);
  Frame();
  EXPECT_FALSE(record().xboxDpadLeftHold || record().xboxDpadLeftPress || record().xbdpLstate);
}

TEST_F(EngineInputSourceTest, WhileRestartingFireLetsGoAndTheRestStays) {
  record().Fire(true);
  Axis("Vertical", 1.0f);
  Frame();
  ASSERT_TRUE(record().fireHold);
  // Fire(true) is never taken back and the axis drops to 0, so the two checks tell the cases
  // apart: fire is forced off, while moveY keeps the 1 from the frame before instead of following
  // the axis.
  scene.Get<fps::PlayerVitals>("Player")->restarting = true;
  Axis("Vertical", 0.0f);
  Frame();
  EXPECT_FALSE(record().fireHold);
  EXPECT_FLOAT_EQ(record().moveY, 1.0f);
}
