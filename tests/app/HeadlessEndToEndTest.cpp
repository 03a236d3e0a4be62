// Runs the real program as a player's device would, one process per run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "game/storage/PlayerDataFile.h"
#include "tests/support/RunFps.h"
#include "tests/support/TempFolder.h"

using testing_support::RunFps;

TEST(HeadlessEndToEnd, EachRunCountsOneSessionInTheSaveFile) {
  testing_support::TempFolder data;
  const std::string arguments = "--headless --frames 60 --data-dir " + data.path().string();
  for (int run = 1; run <= 2; ++run) {
    std::string output;
    ASSERT_EQ(RunFps(arguments, output), 0) << output;
    PlayerDataFileRead saved = ReadPlayerDataFile(data.path() / "playerData.data");
    ASSERT_EQ(saved.outcome, PlayerDataFileRead::Outcome::Loaded) << saved.reason;
    EXPECT_EQ(saved.record.noCustomSession, run);
  }
}

TEST(HeadlessEndToEnd, ExitStatusesTellSuccessAndBadCommandLines) {
  std::string output;
  EXPECT_EQ(RunFps("--validate-content", output), 0) << output;
  EXPECT_EQ(RunFps("--headless --frames many", output), 2);
  EXPECT_NE(output.find("--frames needs a whole number"), std::string::npos) << output;
  EXPECT_EQ(RunFps("--help", output), 0);
}

TEST(HeadlessEndToEnd, PlayWithoutADisplaySaysSoAndPointsToTheHeadlessMode) {
  // The variables that name a display, cleared for the child and put back afterwards.
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    if (const char* value = std::getenv(variable)) saved.emplace_back(variable, value);
    unsetenv(variable);
  }
  testing_support::TempFolder data;
  std::string output;
  const int status = RunFps("--data-dir " + data.path().string(), output);
  for (const auto& [variable, value] : saved) setenv(variable.c_str(), value.c_str(), 1);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("run it headless instead, e.g. fps --headless --frames 600"), std::string::npos) << output;
}
