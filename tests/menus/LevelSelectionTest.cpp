/*
 * Covers the level selection screens of the Desert and City campaigns: which levels are open,
 * locked or marked done, what a tapped lock says, and what choosing a level records and loads. The
 * scene is put together as JSON in code, so that both screens have the same shape and differ just
 * in campaign name, handler type and method. Tests set the stored mode and level index, open a
 * screen through its handler, and invoke the bindings of its buttons. Levels count from 0 in the
 * code, while the messages shown to the player count from 1.
 */
#include <string>
#include <tuple>

#include "game/menus/CitySelectionHandler.h"
#include "game/menus/DesertSelectionHandler.h"
#include "game/storage/Constants.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/ui/Button.h"
#include "tests/menus/MenuTestSupport.h"

using engine::Json;

namespace {

// A hidden screen of eight level buttons, each with its lock and its completion mark, and the
// message a tapped lock shows.
Json Screen(const std::string& campaign, const std::string& handler, const std::string& method) {
  Json children = Json::array();
  // The handler refers to its buttons, locks and marks by id, and the position in the three arrays
  // is the level number. They are filled in one loop, so entry 3 of each belongs to level 3.
  Json handlerJson{{"type", handler},
                   {"levelButtons", Json::array()},
                   {"levelLocks", Json::array()},
                   {"levelDoneMarks", Json::array()},
                   {"lockedMessage", campaign + "message"},
                   {"lockedMessageText", campaign + "messageText"}};
  for (int level = 0; level < 8; ++level) {
    // For level 4 of Desert this gives "Desert4", with "Desert4lock" and "Desert4done" for the
    // children, which keeps ids distinct between the two screens in one scene.
    const std::string id = campaign + std::to_string(level);
    handlerJson["levelButtons"].push_back(id);
    handlerJson["levelLocks"].push_back(id + "lock");
    handlerJson["levelDoneMarks"].push_back(id + "done");
    // The lock has a button of its own, so a tap on it can explain why the level is closed while
    // the level's button is not interactable.
    const Json lock{{"id", id + "lock"},
                    {"name", "Lock"},
                    {"components",
                     {{{"type", "Image"}},
                      {{"type", "Button"},
                       {"onClick", {{{"target", campaign}, {"method", "ShowWhyLocked"}, {"argument", level}}}}}}}};
    children.push_back({{"id", id},
                        {"name", "Level" + std::to_string(level)},
                        {"components", {{{"type", "Image"}},
                                        {{"type", "Button"},
                                         {"onClick", {{{"target", campaign}, {"method", method}, {"argument", level}}}}}}},
                        {"children", {lock, {{"id", id + "done"}, {"name", "Done"}}}}});
  }
  children.push_back({{"id", campaign + "message"},
                      {"name", "Message"},
                      {"children", {{{"id", campaign + "messageText"}, {"name", "Text"}, {"components", {{{"type", "Text"}}}}}}}});
  // The screen's root carries the campaign name as its id, which is the target that the bindings
  // above call; the handler sits on that same object.
  return {{"id", campaign}, {"name", campaign}, {"active", false}, {"components", {handlerJson}}, {"children", children}};
}

// The menu manager lends its click and loading panel; its own start does not run.
std::string SelectionScene() {
  // The audio source does not play on awake, so the one-shots a test counts come from clicks.
  const Json scene{
      {"objects",
       {{{"id", "menu"},
         {"name", "MenuManager"},
         {"components",
          {{{"type", "AudioSource"}, {"playOnAwake", false}},
           {{"type", "MainMenuManager"}, {"enabled", false}, {"loadingPanel", "loading"}, {"audioSource", "menu"},
            {"buttonClickSound", "click"}}}}},
        {{"name", "Canvas"},
         {"components", {{{"type", "Canvas"}}}},
         {"children",
          {{{"id", "loading"}, {"name", "Loading"}, {"active", false}},
           Screen("Desert", "DesertSelectionHandler", "OnSelectLevelDesert"),
           Screen("City", "CitySelectionHandler", "OnSelectLevelCity")}}}}}};
  return scene.dump();
}

class LevelSelectionTest : public menu_test::MenuTest {
 public:
  void SetUp() override { Build(SelectionScene()); }
  // Fetched through the shared base type, so tests can treat both campaigns alike.
  LevelSelectionHandler& Handler(const std::string& campaign) {
    return Get<LevelSelectionHandler>("Canvas/" + campaign);
  }
  // Taps as the screen's button binding would, whether the button is locked or not.
  void Choose(const std::string& campaign, int level) {
    for (const engine::Binding& binding :
         Get<engine::Button>("Canvas/" + campaign + "/Level" + std::to_string(level)).onClick) {
      binding.Invoke();
    }
  }
};

struct SelectionCase {
  const char* campaign;
  int level;
  const char* scene;
};

// Parameters print as their names, not as bytes.
void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.campaign << " level " << c.level; }

class LevelChoiceTest : public LevelSelectionTest, public ::testing::WithParamInterface<SelectionCase> {};

}  // namespace

// Choosing a level must change the session counters but not the saved progress, as a player may
// replay an early level.
TEST_P(LevelChoiceTest, RecordsTheChoiceInTheCountersAndLoadsTheCampaignAtOnce) {
  const SelectionCase& c = GetParam();
  // No campaign has a level 9, so a 9 found afterwards means the counter was not written.
  Constants::desertLevelSelected = 9;
  Constants::cityLevelSelected = 9;
  Constants::SetMode("Desert");
  Constants::SetLevelIndex(2);
  const auto stored = Stored();

  Choose(c.campaign, c.level);  // level 4 and 6 are locked on screen; the handlers take them
  EXPECT_EQ(Constants::levelSelected, c.level);
  const bool desert = std::string(c.campaign) == "Desert";
  // Only the chosen campaign's counter moves: Desert level 4 gives 4 and 9, City level 6 gives 9
  // and 6.
  EXPECT_EQ(Constants::desertLevelSelected, desert ? c.level : 9);
  EXPECT_EQ(Constants::cityLevelSelected, desert ? 9 : c.level);
  EXPECT_TRUE(Active("Canvas/Loading"));

  // A single frame is enough here, unlike the loading bar of the main menu, whose load is spread
  // over several frames.
  engine.Frames(1);
  EXPECT_EQ(Scene(), c.scene);
  EXPECT_EQ(Stored(), stored);  // "ModeSelected" and "LevelIndex" are left alone
}

INSTANTIATE_TEST_SUITE_P(Campaigns, LevelChoiceTest,
                         ::testing::Values(SelectionCase{"Desert", 4, "Map1"}, SelectionCase{"City", 6, "Map2"}),
                         [](const auto& info) { return std::string(info.param.campaign); });

TEST_F(LevelSelectionTest, ClicksOnlyWhileSoundIsExactlyOn) {
  auto& source = Get<engine::AudioSource>("MenuManager");
  // The value 2 is there to show that any setting other than 1 is silent, not just 0.
  for (const int sound : {1, 0, 2}) {
    Constants::SetSoundPref(sound);
    // Clears the previous pass, so that the click made with sound 1 is not counted again with
    // sound 0. No frame is stepped, so the chosen level's scene does not replace this one and the
    // source stays valid.
    source.Stop();
    Choose("City", 0);
    EXPECT_EQ(source.oneShots().size(), sound == 1 ? 1u : 0u) << "sound " << sound;
  }
}

// The level index counts completed levels: with Desert at 5, levels 0 to 4 are done and level 5 is
// open too, so six can be tapped. City at 8 has all eight done, and the open count stops at 8. The
// mode is compared exactly, so "desert" opens nothing in either campaign.
TEST_F(LevelSelectionTest, OnlyTheLevelsReachedInTheCurrentCampaignCanBeTapped) {
  const struct {
    const char* mode;
    int levelIndex;
    int desertOpen, cityOpen;  // how many buttons from level 0 on can be tapped
    int desertDone, cityDone;  // how many levels from level 0 on show their completion mark
  } cases[] = {
      {"Desert", 0, 1, 0, 0, 0},
      {"Desert", 5, 6, 0, 5, 0},
      // The Desert campaign stays closed once the City campaign has begun; it is complete.
      {"City", 3, 0, 4, 8, 3},
      {"City", 8, 0, 8, 8, 8},
      {"desert", 2, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.levelIndex));
    Constants::SetMode(c.mode);
    Constants::SetLevelIndex(c.levelIndex);
    for (const auto& [campaign, open, done] :
         {std::tuple{"Desert", c.desertOpen, c.desertDone}, std::tuple{"City", c.cityOpen, c.cityDone}}) {
      // The locks and marks are worked out as the screen opens, so it is opened anew for each
      // stored position.
      Handler(campaign).OpenSelectionScreen();
      EXPECT_TRUE(Active(std::string("Canvas/") + campaign));
      for (int level = 0; level < 8; ++level) {
        const std::string button = std::string("Canvas/") + campaign + "/Level" + std::to_string(level);
        EXPECT_EQ(Get<engine::Button>(button).interactable, level < open) << button;
        // The lock shows exactly where the button cannot be tapped, so a level is never both
        // locked and open.
        EXPECT_EQ(Active(button + "/Lock"), level >= open) << button;
        EXPECT_EQ(Active(button + "/Done"), level < done) << button;
      }
      EXPECT_FALSE(Active(std::string("Canvas/") + campaign + "/Message"));
      Handler(campaign).CloseSelectionScreen();
      EXPECT_FALSE(Active(std::string("Canvas/") + campaign));
    }
  }
}

// The three reasons are a level not yet reached, a campaign not yet begun and a campaign already
// finished.
TEST_F(LevelSelectionTest, ATappedLockSaysWhyItsLevelIsClosedForAWhile) {
  const struct {
    const char* mode;
    const char* campaign;
    int level;
    const char* why;
  } cases[] = {
      {"Desert", "Desert", 4, "Level 5 opens once you complete level 4."},
      {"Desert", "City", 0, "The City campaign opens once you complete the Desert campaign."},
      {"City", "Desert", 7, "You completed the Desert campaign: the fight goes on in the City."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Constants::SetMode(c.mode);
    // With level index 2, Desert levels 0 to 2 are open. Level 4 appears to the player as level 5,
    // and the one before it as level 4.
    Constants::SetLevelIndex(2);
    Handler(c.campaign).OpenSelectionScreen();
    const std::string screen = std::string("Canvas/") + c.campaign;
    for (const engine::Binding& binding :
         Get<engine::Button>(screen + "/Level" + std::to_string(c.level) + "/Lock").onClick) {
      binding.Invoke();
    }
    EXPECT_TRUE(Active(screen + "/Message"));
    EXPECT_EQ(TextOf(screen + "/Message/Text"), c.why);
    // Checks 0.2 seconds before the end and, after 0.4 more, 0.2 seconds past it. The margin keeps
    // the test independent of where a frame boundary falls.
    engine.RunFor(LevelSelectionHandler::lockedMessageSeconds - 0.2f);
    EXPECT_TRUE(Active(screen + "/Message"));
    engine.RunFor(0.4f);
    EXPECT_FALSE(Active(screen + "/Message"));
    // The built scene has no name, so an empty string shows that tapping the lock started no
    // level.
    EXPECT_EQ(Scene(), "");
    Handler(c.campaign).CloseSelectionScreen();
  }
}
