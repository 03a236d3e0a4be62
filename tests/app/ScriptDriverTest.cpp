/*
 * Runs short scripts through the script driver inside the test process and checks three things:
 * the status, the printed output and the calls that Probe components recorded. RunScriptText is
 * the path for every test: it writes the script to a fresh folder, clears the journal, runs the
 * driver on the fixture content and returns status and output. The journal stays filled after it
 * returns, so a test must read it before its next script. A script that cannot be understood ends
 * as bad input, while one whose tap or expectation does not hold ends as failed.
 */
#include "app/ScriptDriver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/Paths.h"
#include "tests/support/Probe.h"
#include "tests/support/TempFolder.h"

using testing_support::Probe;

namespace {

struct Outcome {
  int status;
  std::string output;
};

// The stream is a temporary that closes at the end of its statement, so the whole script is on
// disk before the driver opens it. The data folder is only named here, not created, so each script
// starts without stored preferences. Both folders are gone on return, which is why the outcome
// holds its own copy of the output.
Outcome RunScriptText(const std::string& script) {
  testing_support::TempFolder folder;
  CommandLine line;
  line.mode = CommandLine::Mode::Script;
  line.dataFolder = folder.path() / "data";
  line.scriptFile = folder.path() / "script.txt";
  std::ofstream(line.scriptFile) << script;
  std::ostringstream out;
  Probe::Journal().clear();
  const int status = RunHeadlessScript(line, FixturesDir() / "script-content", out);
  return {status, out.str()};
}

}  // namespace

TEST(ScriptDriver, ATapIsHandledWithinTheFrameItArrivesIn) {
  const Outcome outcome = RunScriptText("# two taps\ntap Canvas/AddButton\ntap Canvas/AddButton\nexpect text Canvas/AddButton \"Add one\"\n");
  EXPECT_EQ(outcome.status, ScriptPassed) << outcome.output;
  // Each click lands before the end of the frame that received the tap; then the quit frame.
  std::vector<std::string> frames;
  // Other recorded calls are dropped, leaving just the order of clicks and frame ends. Two taps
  // and the quit give three LateUpdate calls in all, so the "expect" line takes no frame of its
  // own.
  for (const auto& call : Probe::CallsOf("counter")) {
    if (call == "Add1" || call == "LateUpdate" || call == "OnApplicationQuit") frames.push_back(call);
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"Add1", "LateUpdate", "Add1", "LateUpdate", "LateUpdate",
                                              "OnApplicationQuit"}));
}

TEST(ScriptDriver, WidgetsAPlayerCouldNotTapStopTheScriptNamingTheLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"tap Canvas/LockedButton", "line 2: \"Canvas/LockedButton\" cannot be tapped: it is not interactable"},
      {"tap Canvas/HiddenButton", "line 2: \"Canvas/HiddenButton\" cannot be tapped: it is hidden"},
      {"tap Canvas/CoveredButton", "line 2: \"Canvas/CoveredButton\" cannot be tapped: it is covered by \"Canvas/Cover\""},
      {"tap Canvas/Nowhere", "line 2: no object \"Canvas/Nowhere\" in scene \"MainMenu\""},
  };
  for (const auto& [command, message] : cases) {
    const Outcome outcome = RunScriptText("frames 1\n" + command + "\n");
    EXPECT_EQ(outcome.status, ScriptFailed) << command;
    EXPECT_NE(outcome.output.find(message), std::string::npos) << outcome.output;
    // Searching backwards from position 0 can match only at the start, so this rejects "Add1" and
    // any other call beginning with "Add".
    for (const auto& call : Probe::CallsOf("counter")) EXPECT_EQ(call.rfind("Add", 0), std::string::npos) << command;
  }
}

TEST(ScriptDriver, AFailedExpectationNamesLineExpectedAndActual) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"expect scene Map1", "line 1: expected scene \"Map1\", found \"MainMenu\""},
      {"expect pref TotalCash 10", "line 1: expected TotalCash = 10, found (not set)"},
      {"expect active Canvas/HiddenButton true", "line 1: expected Canvas/HiddenButton active true, found false"},
      {"expect text Canvas/AddButton \"Remove\"", "line 1: expected Canvas/AddButton text \"Remove\", found \"Add one\""},
  };
  // Every command stands first in its script, so these also show that the scene is loaded and can
  // be queried before any frame is asked for.
  for (const auto& [command, message] : cases) {
    const Outcome outcome = RunScriptText(command + "\n");
    EXPECT_EQ(outcome.status, ScriptFailed) << command;
    EXPECT_NE(outcome.output.find(message), std::string::npos) << outcome.output;
  }
}

TEST(ScriptDriver, MalformedLinesAreBadInput) {
  // Covers an unknown command, a value that is not a number, a fractional frame count, missing
  // arguments and an unknown thing to expect. All must give bad input, not a failed expectation.
  for (const std::string command :
       {"jump", "wait soon", "frames 1.5", "axis Horizontal", "expect colour x y", "screenshot", "screenshot a.png"}) {
    const Outcome outcome = RunScriptText(command + "\n");
    EXPECT_EQ(outcome.status, ScriptBadInput) << command;
    EXPECT_NE(outcome.output.find("line 1: "), std::string::npos) << outcome.output;
  }
  // The command has its file name here, so the message must give the lack of a window as the
  // reason and not a missing argument.
  EXPECT_NE(RunScriptText("screenshot a.png\n").output.find("screenshot needs the window"), std::string::npos);
}

TEST(ScriptDriver, DumpWritesSceneStoreAndCountersAsOneJsonLine) {
  const Outcome outcome = RunScriptText("press Canvas/AddButton\nrelease Canvas/AddButton\naxis Horizontal 0.5\ndump\n");
  ASSERT_EQ(outcome.status, ScriptPassed) << outcome.output;
  // The entire output is parsed as one JSON value, so a passing script may print nothing besides
  // its dump. The assertion before it shows the output if the script failed, where parsing would
  // throw.
  const auto dump = nlohmann::json::parse(outcome.output);
  EXPECT_EQ(dump["scene"], "MainMenu");
  EXPECT_TRUE(dump["prefs"].is_object());
  EXPECT_EQ(dump["counters"]["levelSelected"], 0);
  // A press and a release on the same widget, given as separate commands, count as a click just as
  // a tap does.
  EXPECT_NE(std::find(Probe::Journal().begin(), Probe::Journal().end(), "counter.Add1"), Probe::Journal().end());
}

TEST(ScriptDriver, RepeatBlocksRunTheirLinesThatManyTimesAndMustPairUp) {
  const Outcome outcome =
      RunScriptText("repeat 2\n  tap Canvas/AddButton\n  repeat 3\n    tap Canvas/AddButton\n  end\nend\nrepeat 0\n"
                    "  expect scene Nowhere\nend\n");
  ASSERT_EQ(outcome.status, ScriptPassed) << outcome.output;
  const auto calls = Probe::CallsOf("counter");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Add1"), 8);

  const std::vector<std::pair<std::string, std::string>> malformed = {
      {"repeat 2\ntap Canvas/AddButton\n", "line 1: \"repeat\" without an \"end\""},
      {"frames 1\nend\n", "line 2: \"end\" without a \"repeat\""},
      {"repeat two\nend\n", "line 1: expected \"repeat N\""},
      {"repeat -1\nend\n", "line 1: expected \"repeat N\""},
  };
  for (const auto& [script, message] : malformed) {
    const Outcome bad = RunScriptText(script);
    EXPECT_EQ(bad.status, ScriptBadInput) << script;
    EXPECT_NE(bad.output.find(message), std::string::npos) << bad.output;
    // The first case has a valid tap before the end of the script, yet the counter records nothing
    // at all, not even a frame. Blocks must therefore be matched up before any line is carried
    // out.
    EXPECT_TRUE(Probe::CallsOf("counter").empty()) << "refused before it starts: " << script;
  }
}

TEST(ScriptDriver, AFingerOnTheLeftHalfOutsideTheWidgetsHoldsTheStick) {
  // Landing at x = 150 gives 0, as the second script shows, and moving 55 to the right gives 0.5.
  // Lifting the finger must bring the axis back to 0 and not leave the last value held.
  const Outcome held = RunScriptText(
      "finger 1 down 150 600\nfinger 1 move 205 600\nexpect axis Horizontal 0.5\nexpect axis Vertical 0\n"
      "finger 1 up 205 600\nexpect axis Horizontal 0\n");
  EXPECT_EQ(held.status, ScriptPassed) << held.output;
  const Outcome wrong = RunScriptText("finger 1 down 150 600\nexpect axis Horizontal 1\n");
  EXPECT_EQ(wrong.status, ScriptFailed);
  EXPECT_NE(wrong.output.find("line 2: expected axis \"Horizontal\" 1, found 0"), std::string::npos) << wrong.output;
  // "press" is not an action a finger has, so the line is refused as bad input.
  EXPECT_EQ(RunScriptText("finger 1 press 3 4\n").status, ScriptBadInput);
}
