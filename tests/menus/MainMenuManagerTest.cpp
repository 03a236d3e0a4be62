/*
 * Covers what the main menu does as it starts and when its campaign button is pressed. On
 * starting, the manager reads the store: a fresh installation gets its first guns and the Desert
 * campaign, a later start restores the campaign position into the session counters. Since this
 * happens while the scene is built, tests write the store and install their log capture before
 * calling Build. The campaign button then loads the scene of the stored campaign behind the
 * loading panel.
 */
#include "game/menus/MainMenuManager.h"

#include <optional>

#include "game/storage/Constants.h"
#include "platform/engine/Log.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

// The manager with its buttons, cash texts and loading bar, and nothing else of the menu.
constexpr const char* menuScene = R"({"objects": [
  {"id": "menu", "name": "MenuManager", "components": [
    {"type": "AudioSource", "playOnAwake": false},
    {"type": "MainMenuManager", "startButton": "start", "continueButton": "continue", "MM_cashText": "mm",
     "GS_CashText": "gs", "loadingPanel": "loading", "loadingSlider": "bar", "audioSource": "menu",
     "buttonClickSound": "click"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "start", "name": "Start"},
    {"id": "continue", "name": "Continue", "active": false},
    {"id": "mm", "name": "MainCash", "components": [{"type": "Text", "text": "?"}]},
    {"id": "gs", "name": "ArmoryCash", "components": [{"type": "Text", "text": "?"}]},
    {"id": "loading", "name": "Loading", "active": false, "children": [
      {"id": "bar", "name": "Bar", "components": [{"type": "Slider", "maxValue": 100}]}]}]}]})";

// Marks in the campaign counters, to see which ones the start sequence writes.
constexpr int untouchedLevel = 10;
// The three marks differ from each other and lie outside levels 0 to 7, so a counter that was
// copied from another or reset is told apart from one left alone.
constexpr int untouchedDesert = 11;
constexpr int untouchedCity = 12;

struct StartCase {
  const char* name;
  std::optional<std::string> mode;  // with "FirstSession"; none: a fresh installation
  int levelIndex;
  int levelSelected, desertLevelSelected, cityLevelSelected;
  const char* log;  // expected log fragment, or ""
};

// A level index outside 0 to 7 is brought to the nearest level: 42 plays level 7 and -3 plays
// level 0, both with a log message. Index 8 also plays level 7, but it is the regular value of a
// finished campaign. An unknown campaign name leaves all three counters untouched.
const StartCase startCases[] = {
    {"FreshInstallation", std::nullopt, 0, 0, 0, untouchedCity, ""},
    {"CityLevel3", "City", 3, 3, untouchedDesert, 3, ""},
    {"DesertLevel4", "Desert", 4, 4, 4, untouchedCity, ""},
    {"UnknownCampaign", "desert", 2, untouchedLevel, untouchedDesert, untouchedCity, ""},
    // The City campaign is finished: continue replays its last level.
    {"CityFinished", "City", 8, 7, untouchedDesert, 7, ""},
    {"LevelBeyondTheCampaign", "Desert", 42, 7, 7, untouchedCity,
     "preference \"LevelIndex\" holds 42, which is no level (0 to 7); playing level 7"},
    {"NegativeLevel", "City", -3, 0, untouchedDesert, 0,
     "preference \"LevelIndex\" holds -3, which is no level (0 to 7); playing level 0"},
};

// Parameters print as their names, not as bytes.
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

// No scene is built in SetUp, because the manager would then read the store before a test had
// filled it.
class MainMenuStartTest : public menu_test::MenuTest, public ::testing::WithParamInterface<StartCase> {};

class MainMenuManagerTest : public menu_test::MenuTest {};

struct CampaignCase {
  const char* mode;
  const char* scene;  // "" for none
};

void PrintTo(const CampaignCase& c, std::ostream* out) { *out << c.mode; }

class CampaignButtonTest : public menu_test::MenuTest, public ::testing::WithParamInterface<CampaignCase> {};

}  // namespace

TEST_P(MainMenuStartTest, RestoresTheCampaignPositionOrWritesTheFirstStart) {
  const StartCase& c = GetParam();
  Constants::levelSelected = untouchedLevel;
  Constants::desertLevelSelected = untouchedDesert;
  Constants::cityLevelSelected = untouchedCity;
  // Without a mode neither the preference nor the campaign is stored, and that absence is what
  // marks a fresh installation.
  if (c.mode) {
    engine->preferences().SetInt(Constants::firstSession, 1);
    Constants::SetMode(*c.mode);
  }
  Constants::SetLevelIndex(c.levelIndex);
  Constants::SetCash(75);
  engine::LogCapture capture;
  Build(menuScene);

  EXPECT_EQ(Constants::levelSelected, c.levelSelected);
  EXPECT_EQ(Constants::desertLevelSelected, c.desertLevelSelected);
  EXPECT_EQ(Constants::cityLevelSelected, c.cityLevelSelected);
  // Exactly one of the two buttons shows: Start on a fresh installation, Continue otherwise, even
  // when the stored campaign name is unknown.
  EXPECT_EQ(Active("Canvas/Start"), !c.mode);
  EXPECT_EQ(Active("Canvas/Continue"), c.mode.has_value());
  EXPECT_EQ(Constants::GetMode(), c.mode.value_or("Desert"));
  // An index of 42 is still 42 afterwards; the correction applies to the session counters alone.
  EXPECT_EQ(Constants::GetLevelIndex(), c.levelIndex);  // the store is only read
  EXPECT_EQ(TextOf("Canvas/MainCash"), "75");
  EXPECT_EQ(TextOf("Canvas/ArmoryCash"), "75");
  // An empty string skips the check, so those cases do not claim that the log stays empty.
  if (*c.log) {
    EXPECT_TRUE(capture.Contains(c.log));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MainMenuStartTest, ::testing::ValuesIn(startCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuManagerTest, ANewInstallationGetsTheFirstGunsAndALaterStartKeepsWhatWasBought) {
  Constants::SetCash(250);
  Build(menuScene);
  EXPECT_EQ(MainMenuManager::instance, &Get<MainMenuManager>("MenuManager"));
  // One row per gun, as damage, range and accuracy. Only gun 0 starts out owned.
  const int values[6][3] = {{20, 27, 27}, {30, 30, 30}, {35, 34, 39}, {40, 37, 42}, {100, 27, 27}, {100, 160, 160}};
  for (int gun = 0; gun < 6; ++gun) {
    EXPECT_EQ(Constants::GetGunStatus(gun), gun == 0 ? 1 : 0) << gun;
    EXPECT_EQ(Constants::GetUpgradeStatus(gun), 0) << gun;
    EXPECT_EQ(Constants::GetWeaponDamageStat(gun), values[gun][0]) << gun;
    EXPECT_EQ(Constants::GetWeaponRangeStat(gun), values[gun][1]) << gun;
    EXPECT_EQ(Constants::GetWeaponAccuracyStat(gun), values[gun][2]) << gun;
  }
  // Cash stored before the first start is kept, not reset with the guns.
  EXPECT_EQ(Constants::GetCash(), 250);

  // Bought and upgraded before any level was completed, then the menu starts again.
  Constants::SetGunStatus(3, 1);
  Constants::SetUpgradeStatus(3, 2);
  Constants::SetWeaponStats(3, 50, 45, 50);
  Constants::SetMode("City");
  Constants::levelSelected = 5;
  // No level has been completed, so this start takes the first-start path again. It must put the
  // campaign back to Desert level 0, yet leave gun 3 as it was bought and upgraded.
  Build(menuScene);
  EXPECT_EQ(Constants::GetGunStatus(3), 1);
  EXPECT_EQ(Constants::GetUpgradeStatus(3), 2);
  EXPECT_EQ(Constants::GetWeaponDamageStat(3), 50);
  EXPECT_EQ(Constants::GetGunStatus(0), 1);
  EXPECT_EQ(Constants::GetMode(), "Desert") << "the campaign still starts in the desert";
  EXPECT_EQ(Constants::levelSelected, 0);
}

TEST_P(CampaignButtonTest, LoadsTheStoredCampaignsSceneBehindTheLoadingPanel) {
  const CampaignCase& c = GetParam();
  engine->preferences().SetInt(Constants::firstSession, 1);
  Constants::SetMode(c.mode);
  Build(menuScene);
  // Created after the build, so the message has to come from pressing the button and not from the
  // start.
  engine::LogCapture log;
  Get<MainMenuManager>("MenuManager").OnCampaingSelection();
  if (!*c.scene) {
    EXPECT_TRUE(log.Contains("the stored campaign \"Town\" (preference \"ModeSelected\") is neither \"Desert\" nor "
                             "\"City\"; there is no campaign to start"));
  }
  bool panelShown = false;
  // Stops as soon as a scene has loaded. For "Town" it runs all ten frames, which also catches a
  // load that begins late.
  for (int frame = 0; frame < 10 && Scene().empty(); ++frame) {
    engine.Frames(1);
    // The panel belongs to the menu scene, so it is looked at only while that scene is still
    // there.
    if (Scene().empty()) panelShown = panelShown || Active("Canvas/Loading");
  }
  EXPECT_EQ(Scene(), c.scene);
  // The panel must have been seen if a scene was loaded, and must never appear when there is no
  // campaign to start.
  EXPECT_EQ(panelShown, *c.scene != '\0');
}

INSTANTIATE_TEST_SUITE_P(Modes, CampaignButtonTest,
                         ::testing::Values(CampaignCase{"Desert", "Map1"}, CampaignCase{"City", "Map2"},
                                           CampaignCase{"Town", ""}),
                         [](const auto& info) { return std::string(info.param.mode); });
