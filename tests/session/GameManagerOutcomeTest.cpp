// The level's outcome: objective check, completed and failed sequences, the result panels'
// buttons, pause, loading, and the one-outcome-per-level rule.
#include "game/missions/DesertLevelHandler.h"
#include "game/storage/Constants.h"
#include "game/storage/DataManager.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Rotator.h"
#include "platform/engine/Time.h"
#include "tests/session/LevelFixture.h"
#include "platform/engine/FieldCodec.h"

namespace {

using level_test::LevelTest;

// Writes down every value the loading bar shows.
class BarRecorder : public engine::Component {
 public:
  // The list is static so that the values can still be read after the level scene, and the
  // recorder with it, has been replaced. Nothing clears it, so a second test using the recorder
  // would also see these entries.
  static inline std::vector<float> shown;
  void Show(float value) { shown.push_back(value); }
};
// The slider's binding names its target method as text, so "Show" has to be registered under that
// same name.
const engine::Registration<BarRecorder> barRecorder("BarRecorder", [](engine::TypeBuilder<BarRecorder>& type) {
  type.Method("Show", &BarRecorder::Show);
});

// Call this after Build, since the fixture's mission counters start at 0 for each scene.
void Score(int kills, int headShots, int cash) {
  Constants::killCounter = kills;
  Constants::headShotCounter = headShots;
  Constants::levelCash = cash;
}

// Returns the six texts in a fixed order: kills, their pay, head shots, their pay, collected cash
// and the sum. The failed panel's objects carry the prefix "LF_", the completed panel's have none.
std::vector<std::string> Lines(LevelTest& test, const std::string& panel, const std::string& prefix) {
  std::vector<std::string> lines;
  for (const char* line : {"totalTerroristsKilled", "totalAmountForTerrorists", "totalHeadShots",
                           "totalAmountForHeadShots", "totalCashCollected", "totalEarning"}) {
    lines.push_back(test.TextOf("Canvas/" + panel + "/" + prefix + line));
  }
  return lines;
}

TEST_F(LevelTest, CompletedDesertLevelPaysAndAdvancesAfterFourRealSeconds) {
  Constants::SetCash(1000);
  Build("Desert", 3);
  WaitForAnalytics();
  Score(12, 4, 150);
  Constants::totalEnemies = 12;
  engine::Time::SetTimeScale(0.0f);  // the sequence runs on real time
  Manager().CheckObjectiveClearance();
  // The waits straddle each step: 1.45 and 1.55 seconds around the banner's appearance at 1.5,
  // then 3.55 after it goes at 3.5, and 4.05 after the result panel opens at 4.
  RunFor(1.45f);
  EXPECT_FALSE(Active("Canvas/objectiveCompletedDialogue"));
  RunFor(0.1f);
  EXPECT_TRUE(Active("Canvas/objectiveCompletedDialogue"));
  RunFor(2.0f);
  EXPECT_FALSE(Active("Canvas/objectiveCompletedDialogue"));
  // Progress has already moved when the banner goes, half a second before the result panel opens.
  EXPECT_EQ(Constants::GetLevelIndex(), 4);
  EXPECT_FALSE(Active("Canvas/levelCompleteDialogue"));
  RunFor(0.5f);
  EXPECT_TRUE(Active("Canvas/levelCompleteDialogue"));
  // Kills and head shots pay 10 each: 12 give 120 and 4 give 40. With 150 collected the sum is
  // 310, which takes the cash from 1000 to 1310.
  EXPECT_EQ(Lines(*this, "levelCompleteDialogue", ""),
            (std::vector<std::string>{"12", "120", "4", "40", "150", "310"}));
  EXPECT_EQ(Constants::GetCash(), 1310);
  EXPECT_EQ(Constants::levelCash, 0);
  EXPECT_EQ(Constants::desertLevelSelected, 4);
  EXPECT_EQ(Constants::levelSelected, 4);
  // The reached level is a separate count: it reads 1 here although the level index is now 4.
  EXPECT_EQ(DataManager::instance->mData.curentReachedLevel, 1);
  EXPECT_EQ(StoredInt(Constants::firstSession), 1);
  const auto completed = Events("Level_Complete");
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0][1].second, "3") << "the level index before it advances";
  engine::Time::SetTimeScale(1.0f);
  Manager().OnNextButtonCall();
  const auto started = Events("Level_Start");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0][0].second, "Desert");
  EXPECT_EQ(started[0][1].second, "4");
  RunFor(0.2f);
  EXPECT_EQ(Scene(), "Map1");
}

// A head shot pays 20 on failure, against 10 on completion: 120 + 80 + 150 = 350. The player is
// hidden at once, while the panel waits two seconds.
TEST_F(LevelTest, FailedLevelPaysHeadShotsDoubleAndKeepsTheLevel) {
  Constants::SetCash(0);
  Build("Desert", 3);
  Score(12, 4, 150);
  Manager().OnLevelFail();
  EXPECT_FALSE(Active("Player"));
  RunFor(1.95f);
  EXPECT_FALSE(Active("Canvas/levelFailDialogue"));
  RunFor(0.1f);
  EXPECT_EQ(Lines(*this, "levelFailDialogue", "LF_"),
            (std::vector<std::string>{"12", "120", "4", "80", "150", "350"}));
  EXPECT_EQ(Constants::GetCash(), 350);
  EXPECT_EQ(Constants::GetLevelIndex(), 3);
  EXPECT_FALSE(Active("Levels/Level3")) << "the level's content is hidden";
}

struct Advance {
  const char* name;
  const char* campaign;
  int levelIndex;
  const char* campaignAfter;
  int levelIndexAfter;
  int reachedBefore, reachedAfter;
  int selectedAfter;  // levelSelected, or -1: unchanged
};

class LevelAdvance : public LevelTest, public ::testing::WithParamInterface<Advance> {};

TEST_P(LevelAdvance, CompletionMovesTheStoredProgress) {
  const Advance& c = GetParam();
  Build(c.campaign, c.levelIndex % 8);
  // These values are set after Build, which stores the campaign and level itself. The -1 in
  // levelSelected is no valid level, so finding it afterwards proves that completion did not write
  // the field.
  DataManager::instance->mData.curentReachedLevel = c.reachedBefore;
  Constants::SetLevelIndex(c.levelIndex);
  Constants::levelSelected = -1;
  Manager().OnLevelComplete();
  EXPECT_EQ(Constants::GetMode(), c.campaignAfter);
  EXPECT_EQ(Constants::GetLevelIndex(), c.levelIndexAfter);
  EXPECT_EQ(DataManager::instance->mData.curentReachedLevel, c.reachedAfter);
  EXPECT_EQ(Constants::levelSelected, c.selectedAfter);
}

// Desert's level 7 leads to City at index 0, and City's level 7 leaves index 8, one past the last
// level. Neither raises the reached level. A reached level of 16 stays at 16, and an unknown
// campaign changes nothing.
INSTANTIATE_TEST_SUITE_P(Campaigns, LevelAdvance,
                         ::testing::Values(Advance{"DesertToNextLevel", "Desert", 3, "Desert", 4, 3, 4, 4},
                                           Advance{"DesertsLastToCity", "Desert", 7, "City", 0, 7, 7, 0},
                                           Advance{"CityToNextLevel", "City", 6, "City", 7, 14, 15, 7},
                                           Advance{"CitysLastFinishes", "City", 7, "City", 8, 15, 15, -1},
                                           Advance{"ReplayBelowTheReached", "City", 5, "City", 6, 16, 16, 6},
                                           Advance{"UnknownCampaign", "Other", 2, "Other", 2, 4, 4, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTest, FunnelEventAtEveryCompletionFromTheCap) {
  Build("City", 5);
  WaitForAnalytics();
  DataManager::instance->mData.curentReachedLevel = 16;
  Manager().OnLevelComplete();
  // The first completion moved the index to 6, so it is put back to play the same level again.
  // Direct calls to OnLevelComplete count separately, which is why two events are expected.
  Constants::SetLevelIndex(5);
  Manager().OnLevelComplete();
  EXPECT_EQ(Events("Completed_16_Levels").size(), 2u);
  EXPECT_EQ(DataManager::instance->mData.curentReachedLevel, 16);
}

TEST_F(LevelTest, FirstSessionIsWrittenOnceAndKept) {
  Build("Desert");
  // 7 differs from the 1 that a first completion stores, so an overwrite would show.
  engine->preferences().SetInt(Constants::firstSession, 7);
  Manager().OnLevelComplete();
  EXPECT_EQ(StoredInt(Constants::firstSession), 7);
}

TEST_F(LevelTest, AfterTheLastCityLevelNextShowsTheFinalPanel) {
  Build("City", 7);
  WaitForAnalytics();
  Manager().OnLevelComplete();
  // The completed panel opens half a second after OnLevelComplete, so this wait lets it appear
  // before Next is pressed.
  RunFor(0.6f);
  Manager().OnNextButtonCall();
  // Completion left the index at 8; Next brings it back to 7, so the store again names an existing
  // level.
  EXPECT_EQ(Constants::GetLevelIndex(), 7);
  EXPECT_FALSE(Active("Canvas/levelCompleteDialogue"));
  EXPECT_TRUE(Active("Canvas/finalObjectivePanel"));
  EXPECT_TRUE(Events("Level_Start").empty());
  RunFor(0.5f);
  EXPECT_EQ(Scene(), "") << "no scene load";
}

struct Objective {
  const char* name;
  const char* campaign;
  int kills, total;
  bool prisoners, computers, cargo;
  bool completes;
};

class ObjectiveCheck : public LevelTest, public ::testing::WithParamInterface<Objective> {};

TEST_P(ObjectiveCheck, StartsTheCompletionOnlyWhenEveryObjectiveIsMet) {
  const Objective& c = GetParam();
  Build(c.campaign);
  Constants::killCounter = c.kills;
  Constants::totalEnemies = c.total;
  Constants::prisonersClear = c.prisoners;
  Constants::computerHackingCleared = c.computers;
  Constants::cargoCleared = c.cargo;
  Manager().CheckObjectiveClearance();
  // The banner appears 1.5 seconds after a successful check, so a shorter wait would make the
  // negative cases pass without proving anything.
  RunFor(1.6f);
  EXPECT_EQ(Active("Canvas/objectiveCompletedDialogue"), c.completes);
}

// The kill count must equal the total: 6 of 5 does not complete. Cargo matters in City but is
// ignored in Desert, and an unknown campaign never completes even with every flag set.
INSTANTIATE_TEST_SUITE_P(Objectives, ObjectiveCheck,
                         ::testing::Values(Objective{"DesertNeedsNoCargo", "Desert", 5, 5, true, true, false, true},
                                           Objective{"CityNeedsCargo", "City", 5, 5, true, true, false, false},
                                           Objective{"CityAllMet", "City", 5, 5, true, true, true, true},
                                           Objective{"KillsPastTheTotal", "Desert", 6, 5, true, true, true, false},
                                           Objective{"PrisonersLeft", "Desert", 5, 5, false, true, true, false},
                                           Objective{"ComputersLeft", "Desert", 5, 5, true, false, true, false},
                                           Objective{"UnknownCampaign", "Other", 5, 5, true, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTest, OneOutcomePerLevel) {
  Constants::SetCash(0);
  Build("Desert", 2);
  Score(3, 0, 0);
  Constants::totalEnemies = 3;
  Manager().CheckObjectiveClearance();
  // The second report arrives inside the 1.5 second wait, and the death comes right at its end.
  // The outcome is therefore already decided when the objective is met, not when the banner or
  // panel shows.
  RunFor(0.5f);
  Manager().CheckObjectiveClearance();  // a second kill report
  RunFor(1.0f);
  Manager().OnLevelFail();  // death behind the banner
  RunFor(5.0f);
  EXPECT_EQ(Constants::GetLevelIndex(), 3) << "advanced once";
  EXPECT_EQ(Constants::GetCash(), 30) << "credited once";
  EXPECT_TRUE(Active("Canvas/levelCompleteDialogue"));
  EXPECT_FALSE(Active("Canvas/levelFailDialogue"));
  EXPECT_TRUE(Active("Player"));
}

TEST_F(LevelTest, DeathFirstBlocksALaterObjective) {
  Constants::SetCash(0);
  Build("Desert", 2);
  // Zero kills of zero meets the kill objective, so it is the earlier failure that keeps the
  // completion from starting.
  Constants::totalEnemies = 0;
  Manager().OnLevelFail();
  Manager().CheckObjectiveClearance();
  RunFor(5.0f);
  EXPECT_TRUE(Active("Canvas/levelFailDialogue"));
  EXPECT_FALSE(Active("Canvas/levelCompleteDialogue"));
  EXPECT_EQ(Constants::GetLevelIndex(), 2);
}

TEST_F(LevelTest, PauseFreezesTimeAndShowsTheLines) {
  Build("Desert", 1);
  Score(4, 0, 75);
  Constants::totalEnemies = 11;
  engine::AudioSource& siren = Get<engine::AudioSource>("Siren");
  Object("Siren").SetActive(true);
  // The siren must be sounding before the pause, or the check that it stops would pass for
  // nothing.
  ASSERT_TRUE(siren.isClipPlaying());
  Manager().OnPauseButtonClick();
  EXPECT_TRUE(Active("Canvas/pausePanel"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(Manager().isPaused);
  EXPECT_FALSE(siren.isPlaying());
  EXPECT_EQ(TextOf("Canvas/pausePanel/pauseTerroristsKilled"), "4");
  EXPECT_EQ(TextOf("Canvas/pausePanel/pauseTotalTerrorists"), "11");
  EXPECT_EQ(TextOf("Canvas/pausePanel/pauseCashCollected"), "75");
  EXPECT_EQ(TextOf("Canvas/pausePanel/pauseObjective"), "Heading 1");
  Manager().OnResumeButtonClick();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(Active("Canvas/pausePanel"));
  EXPECT_TRUE(siren.isClipPlaying());
  // An inactive siren is not told to play.
  Manager().OnPauseButtonClick();
  Object("Siren").SetActive(false);
  Manager().OnResumeButtonClick();
  EXPECT_FALSE(siren.isClipPlaying());
}

TEST_F(LevelTest, LoadingBarHoldsAtNinetyUntilTheSceneSwitchesWhilePaused) {
  Build("Desert");
  auto* bar = &Get<engine::Slider>("Canvas/loadingPanel/loadingSlider");
  auto* recorder = Object("Canvas/loadingPanel").AddComponent<BarRecorder>();
  // The bar calls the recorder on each value change, so the test sees values that come and go
  // between its own frames.
  bar->onValueChanged.push_back(engine::Binding{recorder, "Show", engine::Value(0.0f)});
  Manager().OnPauseButtonClick();
  Manager().OnMainMenuButtonClick();
  // Loading must advance with time scale 0. The loop stops at the switch, with 30 frames as its
  // limit, so a stuck load fails the test instead of hanging it.
  for (int frame = 0; frame < 30 && Scene() != "MainMenu"; ++frame) Frames(1);
  EXPECT_EQ(Scene(), "MainMenu");
  ASSERT_FALSE(BarRecorder::shown.empty());
  EXPECT_EQ(BarRecorder::shown.back(), 90.0f) << "held at 90, then the scene switches";
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the menu is reached with time still stopped";
  // What moves in the menu runs on real time: the armory's gun turns.
  Tap("Canvas/MainPanel/ArmoryButton");
  engine::GameObject* gun = nullptr;
  for (engine::GameObject* root : engine.world().Roots()) {
    if (!gun) gun = root->GetComponentInChildren<engine::Rotator>() ? &root->GetComponentInChildren<engine::Rotator>()->gameObject() : nullptr;
  }
  ASSERT_NE(gun, nullptr);
  const engine::Quaternion before = gun->transform.localRotation;
  Frames(30);
  // The absolute value is needed because a quaternion and its negative are the same rotation. A
  // result of 1 means no turn; below 0.9999 means the gun turned more than about 1.6 degrees.
  EXPECT_LT(std::abs(glm::dot(before, gun->transform.localRotation)), 0.9999f);
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace

TEST_F(LevelTest, TheBonusVideoOnACompletedPanelReading340Shows440AndCreditsTheCash) {
  Build("Desert", 3);
  engine::BuiltScene services = engine::BuildScene(engine::Json::parse(R"({"objects": [
    {"name": "ServicesManager", "components": [{"type": "ServicesManager"}]},
    {"name": "AdmobAdsService", "components": [{"type": "AdmobAdsService", "rewardedVideoAdUnitId": "fps-rewarded-cash"}]}
  ]})"), "services");
  // The world takes over the service objects, so they are updated by the frames that follow.
  engine.world().Adopt(std::move(services.objects), services.roots);
  RunFor(2.5f);  // the SDK starts and the first video loads
  Score(15, 4, 150);
  Manager().OnLevelComplete();
  RunFor(0.6f);
  // 15 kills give 150 and 4 head shots give 40; with 150 collected the panel reads 340.
  ASSERT_EQ(TextOf("Canvas/levelCompleteDialogue/totalEarning"), "340");
  // Read after the level's own pay is credited, so the later difference is the bonus alone.
  const int cash = Constants::GetCash();
  Manager().BonusRewardAd();
  // Waits up to 1200 frames, 20 seconds at 60 a second, and stops as soon as the cash changes. The
  // bonus then has to show in both the store and the panel's text.
  for (int frame = 0; frame < 60 * 20 && Constants::GetCash() == cash; ++frame) Frames(1);
  EXPECT_EQ(Constants::GetCash(), cash + 100);
  EXPECT_EQ(TextOf("Canvas/levelCompleteDialogue/totalEarning"), "440");
}
