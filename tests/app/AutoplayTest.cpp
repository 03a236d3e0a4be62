// The autoplay bot through the real program: it plays from a fresh data folder with the screen's
// buttons and the on-screen controls, and the stored progress shows what it finished.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/storage/PlayerDataFile.h"
#include "platform/engine/PreferenceStore.h"
#include "tests/support/RunFps.h"
#include "tests/support/TempFolder.h"

namespace {

// The whole game: both campaigns of eight levels. Under the sanitizers the program runs some
// fifteen times slower, so there the bot plays the first three levels and the plain build plays
// them all.
#if defined(__SANITIZE_ADDRESS__)
constexpr int levelsPlayed = 3;
#else
constexpr int levelsPlayed = 16;
#endif

struct AutoplayRun {
  int status = -1;
  std::vector<nlohmann::json> levels;  // one JSON line per level played
  std::string output;
};

AutoplayRun Autoplay(const std::string& options, const testing_support::TempFolder& data) {
  AutoplayRun run;
  run.status = testing_support::RunFps("--headless --autoplay " + options + " --data-dir " + data.path().string(),
                                       run.output);
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("{")) continue;
    const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    if (parsed.is_object() && parsed.contains("campaign")) run.levels.push_back(parsed);
  }
  return run;
}

TEST(Autoplay, FinishesTheGameFromAFreshInstallAndTheProgressShowsIt) {
  testing_support::TempFolder data;
  const AutoplayRun run = Autoplay("--seed 3 --levels " + std::to_string(levelsPlayed), data);
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(run.levels.size(), static_cast<size_t>(levelsPlayed)) << run.output;
  int earnings = 0;
  for (size_t i = 0; i < run.levels.size(); ++i) {
    const nlohmann::json& level = run.levels[i];
    EXPECT_EQ(level["campaign"], i < 8 ? "Desert" : "City") << level;
    EXPECT_EQ(level["level"], static_cast<int>(i % 8) + 1) << level;
    EXPECT_EQ(level["result"], "completed") << level;
    EXPECT_GT(level["gameSeconds"].get<double>(), 0.0) << level;
    // A head shot kills.
    EXPECT_LE(level["headShots"].get<int>(), level["kills"].get<int>()) << level;
    earnings += level["earning"].get<int>();
  }
  // After the whole game: the City campaign, its last level finished ("LevelIndex" went to 8 with
  // it, and the final panel's Next put it back to 7); the Desert's last level does not count
  // towards the reached levels. After the first three: the Desert at its fourth level.
  const bool wholeGame = levelsPlayed == 16;
  EXPECT_EQ(run.levels.back()["levelIndex"], wholeGame ? 8 : levelsPlayed);
  const engine::PreferenceStore store(data.path());
  EXPECT_EQ(store.GetString("ModeSelected"), wholeGame ? "City" : "Desert");
  EXPECT_EQ(store.GetInt("LevelIndex"), wholeGame ? 7 : levelsPlayed);
  EXPECT_EQ(store.GetInt("TotalCash"), earnings);
  const PlayerDataFileRead saved = ReadPlayerDataFile(data.path() / "playerData.data");
  ASSERT_EQ(saved.outcome, PlayerDataFileRead::Outcome::Loaded) << saved.reason;
  EXPECT_EQ(saved.record.curentReachedLevel, wholeGame ? 14 : levelsPlayed);

  // The same seed plays the same game (its first level, to keep the test short).
  testing_support::TempFolder again;
  const AutoplayRun repeat = Autoplay("--seed 3 --levels 1", again);
  ASSERT_EQ(repeat.levels.size(), 1u) << repeat.output;
  EXPECT_EQ(repeat.levels[0], run.levels[0]);
}

TEST(Autoplay, ALockedLevelIsRefusedWithTheLocksReason) {
  testing_support::TempFolder data;
  const AutoplayRun run = Autoplay("--campaign Desert --level 3", data);
  EXPECT_EQ(run.status, 3) << run.output;
  EXPECT_TRUE(run.levels.empty()) << run.output;
  EXPECT_NE(run.output.find("Desert level 3 cannot be chosen"), std::string::npos) << run.output;
}

}  // namespace
