/*
 * Parses the command line, sets up logging and the content folder, and hands over to the one mode
 * asked for. What that mode returns becomes the exit status of the program. Validation is handled
 * here, since its problems are printed either as plain lines or as JSON.
 */
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/ContentValidator.h"
#include "app/NavigationBake.h"
#include "app/PlayMode.h"
#include "app/PrefsTool.h"
#include "app/Runner.h"
#include "app/ScriptDriver.h"
#include "platform/engine/Log.h"

namespace {

// --json: every log line becomes {"log": "..."} on standard output.
void UseJsonLog() {
  engine::SetLogSink([](const std::string& line) {
    std::printf("%s\n", nlohmann::json{{"log", line}}.dump().c_str());
    // Flushed line by line, so a program reading through a pipe gets each message as it is logged.
    std::fflush(stdout);
  });
}

int Validate(const CommandLine& commandLine, const std::filesystem::path& contentFolder) {
  int scenesChecked = 0;
  const std::vector<std::string> problems = ValidateContent(contentFolder, scenesChecked);
  // The problems come first and the totals last. With --json, 2 problems in 12 scenes give two
  // "problem" lines and then {"problems":2,"scenes":12}.
  for (const std::string& problem : problems) {
    if (commandLine.json) {
      std::printf("%s\n", nlohmann::json{{"problem", problem}}.dump().c_str());
    } else {
      std::printf("%s\n", problem.c_str());
    }
  }
  if (commandLine.json) {
    std::printf("%s\n", nlohmann::json{{"scenes", scenesChecked}, {"problems", problems.size()}}.dump().c_str());
  } else {
    std::printf("%d scene files checked, %zu problems\n", scenesChecked, problems.size());
  }
  return problems.empty() ? ExitSuccess : ExitContentError;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLineResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.commandLine) {
    // Goes to standard error, which keeps standard output free for results.
    std::fprintf(stderr, "fps: %s\n%s", parsed.error.c_str(), usageText);
    return ExitBadCommandLine;
  }
  const CommandLine& commandLine = *parsed.commandLine;
  // Set before any mode starts, so that what the mode logs is already JSON.
  if (commandLine.json) UseJsonLog();
  const std::filesystem::path content = commandLine.contentFolder.empty() ? FPS_CONTENT_DIR : commandLine.contentFolder;
  switch (commandLine.mode) {
    case CommandLine::Mode::Help:
      std::printf("%s", usageText);
      return ExitSuccess;
    case CommandLine::Mode::ValidateContent:
      return Validate(commandLine, content);
    case CommandLine::Mode::BakeNavigation:
      return BakeNavigation(content, std::cout) ? ExitSuccess : ExitContentError;
    case CommandLine::Mode::Script:
      // A ScriptStatus is returned as it is: 0 to 2 mean the same as in ExitStatus, and 3 here
      // stands for a failed command or check.
      return commandLine.headless ? RunHeadlessScript(commandLine, content, std::cout) : RunPlay(commandLine, content);
    case CommandLine::Mode::Prefs:
      return RunPrefsTool(commandLine, std::cout);
    case CommandLine::Mode::Autoplay:
      return RunAutoplay(commandLine, content, std::cout);
    case CommandLine::Mode::HeadlessFrames:
      return RunHeadlessFrames(commandLine, content);
    case CommandLine::Mode::Play:
      return RunPlay(commandLine, content);
  }
  // Each case above returns, so this is reached only by a mode value that has no case.
  return ExitSuccess;
}
