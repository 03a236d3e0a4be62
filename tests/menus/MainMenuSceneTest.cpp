// The shipped main menu, tapped the way a player would.
#include <set>

#include "game/session/GameManager.h"
#include "platform/engine/Time.h"
#include "game/storage/Constants.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

// The prefixes end in a slash, so a child's name can be appended directly.
const std::string mainPanel = "Canvas/MainPanel/";
const std::string armory = "Canvas/GunSelectionPanel/";
const std::string settings = "Canvas/SettingPanel/Box/";

using Parameters = std::vector<std::pair<std::string, std::string>>;

// Notes what a bar shows at the end of every frame's sequences, also in the frame whose end
// replaces the scene (the notes outlive the watcher).
class BarWatcher : public engine::Component {
 public:
  // A handle, not a plain pointer, so that the test in LateUpdate can tell when the slider is
  // gone.
  engine::Handle<engine::Slider> bar;
  // The vector belongs to the test, so it outlasts the scene. The pointer must be set before a
  // frame runs with the bar on screen.
  std::vector<float>* shown = nullptr;
  void LateUpdate() override {
    // Values count only while the bar can be seen, so nothing is noted before the loading panel
    // opens.
    if (bar && bar->gameObject().activeInHierarchy()) shown->push_back(bar->value());
  }
};

class MainMenuSceneTest : public menu_test::MenuTest {
 public:
  // Steps frames until the scene of that name is loaded (at most a second).
  void FramesUntilScene(const std::string& name) {
    for (int frame = 0; frame < 60 && Scene() != name; ++frame) engine.Frames(1);
    // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
    ASSERT_EQ(Scene(), name);
  }
  // Puts the store in the state after a completed level. It has to run before LoadMainMenu,
  // because the menu restores the campaign position as it starts.
  void CompleteFirstLevel(const std::string& mode, int levelIndex) {
    engine->preferences().SetInt(Constants::firstSession, 1);
    Constants::SetMode(mode);
    Constants::SetLevelIndex(levelIndex);
  }
};

}  // namespace

TEST_F(MainMenuSceneTest, AFreshInstallationStartsInTheDesertWithThePistolAndNoCash) {
  LoadMainMenu();
  EXPECT_EQ(TextOf(mainPanel + "CashText"), "0");
  EXPECT_EQ(TextOf(armory + "CashText"), "0");
  EXPECT_EQ(Constants::GetGunStatus(0), 1);
  EXPECT_EQ(Constants::GetWeaponDamageStat(0), 20);
  EXPECT_EQ(Constants::GetWeaponRangeStat(0), 27);
  EXPECT_EQ(Constants::GetWeaponAccuracyStat(0), 27);
  for (int gun = 1; gun < 6; ++gun) EXPECT_EQ(Constants::GetGunStatus(gun), 0) << gun;
  // Read from the preferences themselves, to show that the start wrote the mode under its key.
  EXPECT_EQ(engine->preferences().GetString(Constants::modeSelected), "Desert");
  EXPECT_TRUE(Active(mainPanel + "StartButton"));
  EXPECT_FALSE(Active(mainPanel + "ContinueButton"));
  // The settings start with the scene: sound, music and vibration on, and the music plays.
  EXPECT_EQ(Constants::GetSoundPref(), 1);
  EXPECT_EQ(Constants::GetMusicPref(), 1);
  EXPECT_EQ(Constants::GetVibrationPref(), 1);
  // The key must exist after the first start, which a getter's result alone would not prove.
  EXPECT_TRUE(engine->preferences().HasKey(Constants::settingPref));
  EXPECT_TRUE(Get<engine::AudioSource>("MenuMusic").isPlaying());
  EXPECT_EQ(Constants::GetSensitivityValue(), 3.0f);
}

TEST_F(MainMenuSceneTest, StartLoadsTheDesertBehindALoadingBarThatNeverRunsAheadOfTheLoad) {
  LoadMainMenu();
  std::vector<float> shown;
  auto* watcher = engine.world().CreateObject("Watcher")->AddComponent<BarWatcher>();
  watcher->bar = &Get<engine::Slider>("Canvas/LoadingPanel/LoadingBar");
  watcher->shown = &shown;
  Tap(mainPanel + "StartButton");
  // Gives up after 30 frames, so a load that never finishes fails the next check and does not hang
  // the test.
  for (int frame = 0; frame < 30 && Scene() == "MainMenu"; ++frame) engine.Frames(1);
  EXPECT_EQ(Scene(), "Map1");
  // Guards the calls below, since back() on an empty vector is undefined.
  ASSERT_FALSE(shown.empty()) << "the loading panel never showed";
  // The background load reports 0, 0.45 and 0.9 (held there until activation is allowed).
  for (float value : shown) EXPECT_TRUE(value == 0.0f || value == 45.0f || value == 90.0f) << value;
  // The bar may stand still from one frame to the next but must not move back.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_EQ(shown.back(), 90.0f) << "the scene switched before the load reached 0.9";
}

TEST_F(MainMenuSceneTest, ContinueInTheCityCampaignSendsTheLevelStartAndLoadsTheCity) {
  CompleteFirstLevel("City", 3);
  // A mark in the other campaign's counter: restoring City level 3 must leave it at 5.
  Constants::desertLevelSelected = 5;
  LoadMainMenu();
  WaitForAnalytics();
  EXPECT_FALSE(Active(mainPanel + "StartButton"));
  EXPECT_TRUE(Active(mainPanel + "ContinueButton"));
  EXPECT_EQ(Constants::levelSelected, 3);
  EXPECT_EQ(Constants::cityLevelSelected, 3);
  EXPECT_EQ(Constants::desertLevelSelected, 5);

  Tap(mainPanel + "ContinueButton");
  FramesUntilScene("Map2");
  const auto events = Events("Level_Start");
  // Exactly one event: a single press must not report the level start twice. The check also makes
  // reading element 0 valid.
  ASSERT_EQ(events.size(), 1u);
  // Both the order of the parameters and their text count. The level number sent is the counter as
  // it stands, starting from 0.
  EXPECT_EQ(events[0], (Parameters{{"mode", "City"}, {"levelNumber", "3"}}));
}

TEST_F(MainMenuSceneTest, CashEqualToAGunsCostBuysItAndShowsItsFirstUpgradeCost) {
  // Exactly the price of gun 1 in the shipped scene, which differs from the 500 in the small
  // armory fixture.
  Constants::SetCash(400);
  LoadMainMenu();
  WaitForAnalytics();
  Tap(mainPanel + "ArmoryButton");
  Tap(armory + "Guns/Gun1Button");
  EXPECT_EQ(TextOf(armory + "PriceText"), "$400");
  Tap(armory + "BuyButton");
  EXPECT_EQ(Constants::GetGunStatus(1), 1);
  EXPECT_EQ(Constants::GetCash(), 0);
  EXPECT_EQ(TextOf(armory + "PriceText"), "$150");
  EXPECT_EQ(TextOf(armory + "CashText"), "0");
  // The cash text of the main panel is updated as well, although the purchase is made in the
  // armory.
  EXPECT_EQ(TextOf(mainPanel + "CashText"), "0");
  EXPECT_FALSE(Active(armory + "Guns/Gun1Button/Lock"));
  EXPECT_TRUE(Active(armory + "UpgradeButton"));
  const auto spent = Events("spend_virtual_currency");
  ASSERT_FALSE(spent.empty());
  // Looks at the last event, so spending reported earlier would not disturb the check.
  EXPECT_EQ(spent.back(), (Parameters{{"amount", "400"}, {"Item_Name", "Unlocked_Gun_1"}}));
}

TEST_F(MainMenuSceneTest, CashOneBelowAGunsCostShowsTheMessageAndStoresNothing) {
  Constants::SetCash(399);
  LoadMainMenu();
  Tap(mainPanel + "ArmoryButton");
  Tap(armory + "Guns/Gun1Button");
  // Taken after the gun is chosen, because choosing one stores it as the selected gun. An earlier
  // copy would differ for that reason alone.
  const auto stored = Stored();
  Tap(armory + "BuyButton");
  EXPECT_EQ(Stored(), stored);
  EXPECT_TRUE(Active(armory + "InsufficientCashDialogue"));
  EXPECT_FALSE(Active("GunsModelParent"));
  Tap(armory + "InsufficientCashDialogue/Box/OkButton");
  EXPECT_FALSE(Active(armory + "InsufficientCashDialogue"));
  EXPECT_TRUE(Active("GunsModelParent/SMG"));
}

TEST_F(MainMenuSceneTest, TheLastUpgradeFillsAllFiveStarsAndShowsTheFullyUpgradedMark) {
  // A completed level makes the armory open with its recommendation, which has to be dismissed
  // before the gun and its price are shown.
  CompleteFirstLevel("Desert", 2);
  Constants::SetGunStatus(0, 1);
  Constants::SetUpgradeStatus(0, 4);
  Constants::SetWeaponStats(0, 28, 35, 35);
  // Exactly the price of the fifth upgrade, so the cash ends at 0.
  Constants::SetCash(300);
  LoadMainMenu();
  Tap(mainPanel + "ArmoryButton");
  EXPECT_EQ(TextOf(armory + "RecommendationDialogue/Box/WeaponRecommendationText"),
            "Guards in groups: take a grenade or two.");
  Tap(armory + "RecommendationDialogue/Box/NextButton");
  EXPECT_FALSE(Active(armory + "RecommendationDialogue"));
  EXPECT_EQ(TextOf(armory + "PriceText"), "$300");

  Tap(armory + "UpgradeButton");
  EXPECT_EQ(Constants::GetUpgradeStatus(0), 5);
  for (int star = 0; star < 5; ++star) {
    EXPECT_EQ(Get<engine::Image>(armory + "Stars/Stars0/Star" + std::to_string(star)).sprite, "star_filled") << star;
  }
  EXPECT_TRUE(Active(armory + "FullyUpgradedText"));
  EXPECT_FALSE(Active(armory + "UpgradeButton"));
  EXPECT_FALSE(Active(armory + "PriceText"));
  // This upgrade adds 2 to each value: 28 + 2 = 30, and 35 + 2 = 37 for both range and accuracy.
  EXPECT_EQ(Constants::GetWeaponDamageStat(0), 30);
  EXPECT_EQ(Constants::GetWeaponRangeStat(0), 37);
  EXPECT_EQ(Constants::GetWeaponAccuracyStat(0), 37);
  EXPECT_EQ(Constants::GetCash(), 0);
}

// Leaves for the level and returns by way of the pause panel without completing it. The menu
// therefore starts as on a first installation once more, and must not overwrite the gun or the
// cash.
TEST_F(MainMenuSceneTest, AGunBoughtBeforeTheFirstCompletedLevelIsStillOwnedWhenTheMenuIsEnteredAgain) {
  Constants::SetCash(400);
  LoadMainMenu();
  Tap(mainPanel + "ArmoryButton");
  Tap(armory + "Guns/Gun1Button");
  Tap(armory + "BuyButton");
  ASSERT_EQ(Constants::GetGunStatus(1), 1);
  Tap(armory + "StartButton");
  FramesUntilScene("Map1");
  engine.Frames(1);  // the level starts and opens its objective
  Tap("Canvas/ObjectiveDialogue/Box/NextButton");
  Tap("Canvas/ObjectiveDialogue/Box/StartButton");
  Tap("Canvas/PlayerControls/PauseButton");
  Tap("Canvas/PausePanel/Box/MainMenuButton");
  FramesUntilScene("MainMenu");
  // The scene has been replaced, and one further frame lets the menu's start run before the store
  // is checked.
  engine.Frames(1);
  EXPECT_EQ(Constants::GetGunStatus(1), 1);
  EXPECT_EQ(Constants::GetCash(), 0);
}

TEST_F(MainMenuSceneTest, EveryButtonClicksOnceWithSoundOnAndNoneWithSoundOff) {
  // With no cash, the buy and grenade buttons open the dialogue whose OkButton is part of the
  // walk.
  Constants::SetCash(0);
  LoadMainMenu();
  // The order matters: a button must be on screen when it is tapped. Whatever the walk opens it
  // also closes, so it ends on the main panel and can be run a second time. The button that turns
  // sound off is left out, as it would silence the rest.
  const std::vector<std::string> walk = {
      mainPanel + "SettingsButton",
      settings + "MusicOffButton",
      settings + "MusicOnButton",
      settings + "VibrationOffButton",
      settings + "VibrationOnButton",
      settings + "CloseButton",
      mainPanel + "ArmoryButton",
      armory + "Guns/Gun2Button",
      armory + "BuyButton",
      armory + "InsufficientCashDialogue/Box/OkButton",
      armory + "GrenadeButton",
      armory + "InsufficientCashDialogue/Box/OkButton",
      armory + "BackButton",
      mainPanel + "DesertLevelsButton",
      "Canvas/DesertLevelSelection/BackButton",
      mainPanel + "CityLevelsButton",
      "Canvas/CityLevelSelection/BackButton",
      mainPanel + "ExitButton",
      "Canvas/ExitPanel/Box/NoButton",
  };
  for (const std::string& button : walk) EXPECT_EQ(ClicksOf(button), 1) << button;

  EXPECT_EQ(ClicksOf(mainPanel + "SettingsButton"), 1);
  EXPECT_EQ(ClicksOf(settings + "SoundOffButton"), 1) << "it clicks before it switches off";
  EXPECT_EQ(Constants::GetSoundPref(), 0);
  // The first button after the switch must be silent at once, without leaving the settings.
  EXPECT_EQ(ClicksOf(settings + "CloseButton"), 0);
  for (const std::string& button : walk) EXPECT_EQ(ClicksOf(button), 0) << button;
  EXPECT_EQ(ClicksOf(mainPanel + "StartButton"), 0);
  FramesUntilScene("Map1");
  // The level's buttons are silent too.
  Get<GameManager>("GameManager").OnPauseButtonClick();
  EXPECT_TRUE(Get<engine::AudioSource>("GameManager").oneShots().empty());
  // The time scale is set for the whole engine, so it is put back to 1 after the pause and does
  // not carry over into later tests.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(MainMenuSceneTest, LevelButtonsOpenTheLevelsReachedAndLoadTheChosenOne) {
  // Desert levels 0 to 2 are done and level 3 is open. Button names count from 1, so Level4Button
  // is the open one and Level5Button the first that is locked.
  CompleteFirstLevel("Desert", 3);
  LoadMainMenu();
  Tap(mainPanel + "CityLevelsButton");
  EXPECT_FALSE(Get<engine::Button>("Canvas/CityLevelSelection/Level1Button").interactable);
  // A tap goes by whether the button can be used, so this one must leave the menu loaded.
  Tap("Canvas/CityLevelSelection/Level1Button");
  EXPECT_EQ(Scene(), "MainMenu");
  Tap("Canvas/CityLevelSelection/BackButton");

  Tap(mainPanel + "DesertLevelsButton");
  EXPECT_FALSE(Get<engine::Button>("Canvas/DesertLevelSelection/Level5Button").interactable);
  EXPECT_TRUE(Active("Canvas/DesertLevelSelection/Level5Button/Lock"));
  EXPECT_FALSE(Active("Canvas/DesertLevelSelection/Level3Button/Lock"));
  EXPECT_TRUE(Active("Canvas/DesertLevelSelection/Level3Button/Done"));
  EXPECT_FALSE(Active("Canvas/DesertLevelSelection/Level4Button/Done"));
  Tap("Canvas/DesertLevelSelection/Level5Button/Lock");
  EXPECT_EQ(TextOf("Canvas/DesertLevelSelection/LockedMessage/Text"), "Level 5 opens once you complete level 4.");
  EXPECT_EQ(Scene(), "MainMenu");
  // A level already done can be played again; Level3Button stands for level 2, the number both
  // counters must hold.
  Tap("Canvas/DesertLevelSelection/Level3Button");
  FramesUntilScene("Map1");
  EXPECT_EQ(Constants::levelSelected, 2);
  EXPECT_EQ(Constants::desertLevelSelected, 2);
}
