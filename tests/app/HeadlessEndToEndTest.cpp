// Runs the real program as a player's device would, one process per run.
#include <gtest/gtest.h>

#include <string>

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
