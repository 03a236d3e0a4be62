// The campaign level directors: the start sequence, totals and flags, the page reveal on real
// time and its buttons, and a new page ending the reveal still running.
#include "game/missions/CityLevelHandler.h"
#include "game/missions/DesertLevelHandler.h"
#include "game/storage/Constants.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "tests/session/LevelFixture.h"

namespace {

using level_test::LevelTest;

// Swaps the first objective's pages for the test's own after the level has started, then calls
// SetObjective again so the director shows them from the first page.
void Pages(LevelDirector& director, std::vector<std::string> pages) {
  director.objectiveArray[0].objectiveText = std::move(pages);
  director.SetObjective(0);
}

TEST_F(LevelTest, CityStartSetsTheLevelsTotalsPlacesThePlayerAndLogsTheTrucks) {
  // A non-zero count beforehand makes the 0 expected below proof that the City start resets it.
  Constants::cargoDestroyed = 4;
  // The capture has to exist before Build, since the truck line is logged while the level starts.
  engine::LogCapture log;
  Build("City", 2);
  EXPECT_TRUE(Active("Levels/Level2"));
  EXPECT_FALSE(Active("Levels/Level1"));
  EXPECT_EQ(Object("Player").transform.position().x, 2.0f);
  EXPECT_EQ(Constants::totalEnemies, 12);
  EXPECT_TRUE(Constants::prisonersClear && Constants::computerHackingCleared && Constants::cargoCleared);
  EXPECT_EQ(Constants::cargoDestroyed, 0);
  EXPECT_EQ(TextOf("Canvas/tallyTotal"), "12");
  EXPECT_EQ(TextOf("Canvas/tallyKilled"), "0");
  EXPECT_EQ(TextOf("Canvas/ObjectiveDialogue/heading"), "Heading 2");
  EXPECT_EQ(TextOf("Canvas/pausePanel/pauseObjective"), "Heading 2");
  EXPECT_TRUE(log.Contains("TRUCK: 0"));
}

TEST_F(LevelTest, DesertStartLeavesTheCargoCountersAlone) {
  // The City start leaves 0 and true here, so 4 and false surviving shows that the Desert start
  // writes neither.
  Constants::cargoDestroyed = 4;
  Constants::cargoCleared = false;
  Build("Desert", 1);
  EXPECT_EQ(Constants::cargoDestroyed, 4);
  EXPECT_FALSE(Constants::cargoCleared);
}

TEST_F(LevelTest, AFiveCharacterPageAppearsOneLetterEachHundredthOfARealSecond) {
  Build("Desert");
  // With game time stopped, letters can only appear if the reveal counts real time.
  engine::Time::SetTimeScale(0.0f);
  Pages(*DesertLevelHandler::instance, {"Hello"});
  // The body is read before any frame to record its empty state. After that only changes are
  // stored, so a skipped letter or two arriving together would alter the list; eight frames leave
  // three to spare for five letters.
  std::vector<std::string> shown{TextOf("Canvas/ObjectiveDialogue/body")};
  for (int step = 0; step < 8; ++step) {
    engine.Frames(1, 0.01f);
    if (shown.back() != TextOf("Canvas/ObjectiveDialogue/body")) shown.push_back(TextOf("Canvas/ObjectiveDialogue/body"));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"", "H", "He", "Hel", "Hell", "Hello"}));
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(LevelTest, NextShowsOnEveryPageButTheLast) {
  Build("Desert");
  DesertLevelHandler& director = *DesertLevelHandler::instance;
  EXPECT_FALSE(Active("Canvas/ObjectiveDialogue/next")) << "one page: Start only";
  EXPECT_TRUE(Active("Canvas/ObjectiveDialogue/start"));
  director.objectiveArray[0].objectiveText = {"One", "Two", "Three"};
  director.SetObjective(0);
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(Active("Canvas/ObjectiveDialogue/next"), page < 2) << page;
    EXPECT_EQ(Active("Canvas/ObjectiveDialogue/start"), page == 2) << page;
    if (page < 2) director.OnObjectiveNextClick();
  }
  RunFor(0.2f);
  EXPECT_EQ(TextOf("Canvas/ObjectiveDialogue/body"), "Three");
}

TEST_F(LevelTest, ANewPageEndsTheRevealStillRunning) {
  Build("Desert");
  DesertLevelHandler& director = *DesertLevelHandler::instance;
  Pages(director, {"A long first page of the objective", "Go"});
  // The first page has 34 letters and needs about 0.34 s, so the click at 0.05 s lands in the
  // middle of its reveal.
  RunFor(0.05f);
  director.OnObjectiveNextClick();
  std::vector<std::string> shown;
  for (int frame = 0; frame < 30; ++frame) {
    engine.Frames(1, 0.01f);
    shown.push_back(TextOf("Canvas/ObjectiveDialogue/body"));
  }
  // Each sample must be "", "G" or "Go". The 0.3 s watched would also cover the rest of the first
  // page, so an old reveal still writing would show up as text starting with "A".
  for (const std::string& text : shown) EXPECT_TRUE(std::string("Go").starts_with(text)) << text;
  EXPECT_EQ(shown.back(), "Go");
}

TEST_F(LevelTest, AnEmptyPageClearsTheBody) {
  Build("Desert");
  // Gives the level's own page time to put letters in the body, so there is something to clear.
  RunFor(0.1f);
  Pages(*DesertLevelHandler::instance, {""});
  // Read without a frame in between: SetObjective itself has to empty the body.
  EXPECT_EQ(TextOf("Canvas/ObjectiveDialogue/body"), "");
}

TEST_F(LevelTest, DesertNextClicksOnlyWithSoundOn) {
  // Each row holds the campaign, the sound preference and the click sounds expected; the City row
  // has sound on and still expects none.
  for (auto [campaign, sound, clicks] : {std::tuple{"Desert", 1, 1u}, std::tuple{"Desert", 0, 0u},
                                         std::tuple{"City", 1, 0u}}) {
    Constants::SetSoundPref(sound);
    Build(campaign);
    LevelDirector& director = std::string(campaign) == "City" ? static_cast<LevelDirector&>(*CityLevelHandler::instance)
                                                              : *DesertLevelHandler::instance;
    director.objectiveArray[0].objectiveText = {"One", "Two"};
    director.OnObjectiveNextClick();
    EXPECT_EQ(Get<engine::AudioSource>("Audio").oneShots().size(), clicks) << campaign << " sound " << sound;
    engine.world().DestroyScene();
    Frames(1);
  }
}

TEST_F(LevelTest, ALevelWithoutEntriesIsLoggedAndSkipped) {
  engine::LogCapture log;
  Build("Desert", 9);
  EXPECT_TRUE(log.Contains("Desert level 9: desertLevelNum has no entry for it"));
  Manager().OnLevelFail();
  // The level's fail sequence still has to reach its dialogue after the missing entry was skipped.
  RunFor(2.1f);
  EXPECT_TRUE(Active("Canvas/levelFailDialogue"));
}

}  // namespace
