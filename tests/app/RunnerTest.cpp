/*
 * Calls the headless runner and the content validator directly in the test process and checks
 * their statuses, logs and problem lists. The shipped content has to pass both, while a fixture
 * folder with planted mistakes has to fail with exact messages. One more test writes a tiny
 * content folder of its own, to see which inputs are reported as undriven. The probe journal is
 * shared by the whole process, so a test that reads it clears it first.
 */
#include "app/Runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/ContentValidator.h"
#include "platform/engine/Log.h"
#include "tests/support/Paths.h"
#include "tests/support/Probe.h"
#include "tests/support/TempFolder.h"

using testing_support::Probe;

namespace {
// Builds the parsed form by hand, so these tests don't depend on command line parsing. Fields not
// set here keep their defaults.
CommandLine Frames(long long count, const std::filesystem::path& data) {
  CommandLine line;
  line.mode = CommandLine::Mode::HeadlessFrames;
  line.frames = count;
  line.dataFolder = data;
  return line;
}
}  // namespace

TEST(Runner, HeadlessRunOfTheShippedMenuSucceeds) {
  testing_support::TempFolder data;
  EXPECT_EQ(RunHeadlessFrames(Frames(30, data.path()), ContentDir()), ExitSuccess);
}

TEST(Runner, ASceneThatCannotBeLoadedEndsTheRunWithStatusOneAndWakesNothing) {
  testing_support::TempFolder data;
  Probe::Journal().clear();
  // Has to exist before the run, so that the load error is captured.
  engine::LogCapture log;
  EXPECT_EQ(RunHeadlessFrames(Frames(30, data.path()), FixturesDir() / "bad-content"),
            ExitContentError);
  EXPECT_TRUE(log.Contains("MainMenu.json: object \"Menu\" (id \"menu\"), component Probe, field \"count\": expected an integer"));
  // The journal was emptied above, so an entry here would mean that a component of the broken
  // scene had run.
  EXPECT_TRUE(Probe::Journal().empty());
}

TEST(Runner, ShippedContentIsConsistent) {
  int scenes = 0;
  const std::vector<std::string> problems = ValidateContent(ContentDir(), scenes);
  // Guards the next check: an empty problem list would prove little if no scene had been found.
  EXPECT_GE(scenes, 1);
  // The message is evaluated only when the check fails, and then the list has a first element.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(Runner, ValidatorListsEveryProblemOfEveryFile) {
  int scenes = 0;
  const std::vector<std::string> problems =
      ValidateContent(FixturesDir() / "bad-content", scenes);
  EXPECT_EQ(scenes, 2);
  // Fatal, because the checks below index up to problems[6]. They also fix the order of the
  // report, so a new kind of problem in the fixture shifts the indices.
  ASSERT_EQ(problems.size(), 7u);
  EXPECT_NE(problems[0].find("Map1.json: missing; the game loads the scene \"Map1\""), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("Map2.json: missing"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("bindings.json"), std::string::npos) << problems[2];
  EXPECT_NE(problems[2].find("Teleport"), std::string::npos) << problems[2];
  EXPECT_NE(problems[3].find("Broken.json: not valid JSON"), std::string::npos) << problems[3];
  // Unknown types are found while the objects are made, field values after that.
  EXPECT_NE(problems[4].find("\"NoSuchComponent\": unknown component type"), std::string::npos) << problems[4];
  EXPECT_NE(problems[5].find("field \"count\""), std::string::npos) << problems[5];
  EXPECT_NE(problems[6].find("settings.json: \"finalObjectiveLink\" must be an http or https address"),
            std::string::npos)
      << problems[6];
}

TEST(Runner, ValidatorNamesEveryInputTheGameReadsThatNothingDrives) {
  testing_support::TempFolder content;
  // The scenes folder stays empty, so the validator has missing scenes to report as well. The test
  // therefore searches the list and does not count it.
  std::filesystem::create_directories(content.path() / "scenes");
  std::filesystem::create_directories(content.path() / "input");
  // Drives Forward, Back and Left from keys and Jump from the pad, and leaves the other inputs
  // without a binding.
  std::ofstream(content.path() / "input" / "bindings.json")
      << R"({"keys": {"W": "Forward", "S": "Back", "A": "Left"}, "pad": {"a": "Jump"}})";
  std::ofstream(content.path() / "settings.json") << R"({"finalObjectiveLink": "https://example.com/next"})";
  int scenes = 0;
  const std::vector<std::string> problems = ValidateContent(content.path(), scenes);
  const auto reported = [&](const std::string& input) {
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& problem) {
      // The quotes around the name make the match exact: "Use" is not found inside a longer input
      // name.
      return problem.find("drives \"" + input + "\", which the game reads") != std::string::npos;
    });
  };
  EXPECT_TRUE(reported("Right"));
  EXPECT_TRUE(reported("Use"));
  EXPECT_TRUE(reported("Select Weapon 0"));
  EXPECT_FALSE(reported("Forward"));
  EXPECT_FALSE(reported("Jump")) << "a pad button drives it";
}
