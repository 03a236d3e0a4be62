// Keys and pad buttons on the shipped Desert level's HUD: the pause shortcut taps only what a
// finger could tap (pause; on the pause panel resume, or close the settings opened over it;
// nothing behind a result panel), the held shortcuts hold their button, and the on-screen
// buttons that hold engine inputs (jump, use, grenade) reach the input record.
#include <gtest/gtest.h>

#include <string>

#include "game/controls/InputControl.h"
#include "game/session/GameManager.h"
#include "game/storage/Constants.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Button.h"
#include "tests/support/TestEngine.h"

namespace {

class LevelShortcutsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Constants::SetMode("Desert");
    Constants::SetLevelIndex(0);
    Constants::levelSelected = Constants::desertLevelSelected = 0;
    engine->scenes().LoadSceneNow("Map1", engine.world());
    engine.Frames(2);
    engine.world().FindByPath("Canvas/ObjectiveDialogue")->SetActive(false);
    engine.Frames(1);
  }
  void TearDown() override { engine::Time::SetTimeScale(1.0f); }

  // A key or pad button pressed for a frame, then let go.
  void PressKey(const std::string& input) {
    engine::Input::current().SetButton(input, true);
    engine.Frames(1);
    engine::Input::current().SetButton(input, false);
    engine.Frames(1);
  }
  bool Shown(const std::string& path) { return engine.world().FindByPath(path)->activeInHierarchy(); }
  engine::Button& ButtonAt(const std::string& path) {
    return *engine.world().FindByPath(path)->GetComponent<engine::Button>();
  }

  testing_support::TestEngine engine;
};

TEST_F(LevelShortcutsTest, ThePauseKeyPausesThenResumesButNotBehindAResultPanel) {
  PressKey("Pause");
  EXPECT_TRUE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  PressKey("Pause");
  EXPECT_FALSE(Shown("Canvas/PausePanel")) << "the pause button lies under the pause panel";
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  // The settings opened from the pause panel close first, then the game resumes.
  PressKey("Pause");
  ButtonAt("Canvas/PausePanel/Box/SettingsButton").Press();
  ASSERT_TRUE(Shown("Canvas/SettingScreen"));
  PressKey("Pause");
  EXPECT_FALSE(Shown("Canvas/SettingScreen"));
  EXPECT_TRUE(Shown("Canvas/PausePanel"));
  PressKey("Pause");
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  GameManager::instance->OnLevelComplete();
  engine.Frames(40);
  ASSERT_TRUE(Shown("Canvas/LevelCompletePanel"));
  PressKey("Pause");
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(LevelShortcutsTest, HeldShortcutsAndOnScreenInputButtonsReachTheInputRecord) {
  const InputControl& record = *InputControl::instance;
  engine::Input::current().SetButton("Aim", true);
  engine.Frames(2);
  EXPECT_TRUE(record.zoomHold) << "the aim key holds the aim button";
  engine::Input::current().SetButton("Aim", false);
  engine.Frames(2);
  EXPECT_FALSE(record.zoomHold);

  const struct {
    const char* button;
    const bool InputControl::*held;
  } buttons[] = {{"Canvas/PlayerControls/hideControlsOnAim/JumpButton", &InputControl::jumpHold},
                 {"Canvas/PlayerControls/hideControlsOnAim/UseButton", &InputControl::useHold},
                 {"Canvas/PlayerControls/hideControlsOnAim/GrenadeButton", &InputControl::grenadeHold}};
  for (const auto& [path, held] : buttons) {
    engine::Button& button = ButtonAt(path);
    button.OnPointerDown({});
    engine.Frames(1);
    EXPECT_TRUE(record.*held) << path;
    button.OnPointerUp({}, true);
    engine.Frames(1);
    EXPECT_FALSE(record.*held) << path;
  }
}

}  // namespace
