// The shipped main menu's video button through the real program, with each --ads outcome.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/Paths.h"
#include "tests/support/RunFps.h"
#include "tests/support/TempFolder.h"

namespace {

// One launch of the program: the ads outcome, the script to play and the text to find in its
// output.
struct RewardScript {
  const char* ads;
  const char* script;
  const char* logged;  // a line the run must write
};

// GoogleTest finds this overload by argument type and uses it to describe a failing case readably
// instead of dumping its bytes.
void PrintTo(const RewardScript& run, std::ostream* out) { *out << "--ads " << run.ads << " " << run.script; }

class RewardVideoScripts : public ::testing::TestWithParam<RewardScript> {};

}  // namespace

TEST_P(RewardVideoScripts, PassOnTheShippedMenu) {
  testing_support::TempFolder data;
  const std::string script = FixturesDir().string() + "/../scripts/" + GetParam().script;
  std::string output;
  // The exit code carries the script's verdict and the log line shows which path was taken; both
  // are needed, since close and fail share one script.
  EXPECT_EQ(testing_support::RunFps("--headless --ads " + std::string(GetParam().ads) + " --script " + script +
                                        " --data-dir " + data.path().string(),
                                    output),
            0)
      << output;
  EXPECT_NE(output.find(GetParam().logged), std::string::npos) << output;
}

// The ads value doubles as the test name, so it must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardVideoScripts,
    ::testing::Values(RewardScript{"watch", "reward_video_watch.txt", "handling reward ad completed"},
                      RewardScript{"close", "reward_video_unpaid.txt", "calliung main thread"},
                      RewardScript{"fail", "reward_video_unpaid.txt", "Reward Ad Failed to load: No fill"}),
    [](const auto& info) { return std::string(info.param.ads); });
