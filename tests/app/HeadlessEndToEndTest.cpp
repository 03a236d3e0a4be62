// Runs the real program as a player's device would, one process per run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "game/storage/PlayerDataFile.h"
#include "tests/support/TempFolder.h"

namespace {

int RunFps(const std::string& arguments, std::string* output = nullptr) {
  const std::string command = std::string(FPS_BINARY) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  std::string text;
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  const int status = pclose(pipe);
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(HeadlessEndToEnd, EachRunCountsOneSessionInTheSaveFile) {
  testing_support::TempFolder data;
  const std::string arguments = "--headless --frames 60 --data-dir " + data.path().string();
  for (int run = 1; run <= 2; ++run) {
    std::string output;
    ASSERT_EQ(RunFps(arguments, &output), 0) << output;
    PlayerDataFileRead saved = ReadPlayerDataFile(data.path() / "playerData.data");
    ASSERT_EQ(saved.outcome, PlayerDataFileRead::Outcome::Loaded) << saved.reason;
    EXPECT_EQ(saved.record.noCustomSession, run);
  }
}

TEST(HeadlessEndToEnd, ExitStatusesTellSuccessAndBadCommandLines) {
  std::string output;
  EXPECT_EQ(RunFps("--validate-content", &output), 0) << output;
  EXPECT_EQ(RunFps("--headless --frames many", &output), 2);
  EXPECT_NE(output.find("--frames needs a whole number"), std::string::npos) << output;
  EXPECT_EQ(RunFps("--help", &output), 0);
}
