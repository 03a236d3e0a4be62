#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentValidator.h"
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
    std::fflush(stdout);
  });
}

std::filesystem::path ContentFolder(const CommandLine& commandLine) {
  return commandLine.contentFolder.empty() ? std::filesystem::path(FPS_CONTENT_DIR) : commandLine.contentFolder;
}

int Validate(const CommandLine& commandLine) {
  int scenesChecked = 0;
  const std::vector<std::string> problems = ValidateContent(ContentFolder(commandLine), scenesChecked);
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
    std::fprintf(stderr, "fps: %s\n%s", parsed.error.c_str(), usageText);
    return ExitBadCommandLine;
  }
  const CommandLine& commandLine = *parsed.commandLine;
  if (commandLine.json) UseJsonLog();
  switch (commandLine.mode) {
    case CommandLine::Mode::Help:
      std::printf("%s", usageText);
      return ExitSuccess;
    case CommandLine::Mode::ValidateContent:
      return Validate(commandLine);
    case CommandLine::Mode::Script:
      return RunScript(commandLine, ContentFolder(commandLine), std::cout);
    case CommandLine::Mode::Prefs:
      return RunPrefsTool(commandLine, std::cout);
    case CommandLine::Mode::HeadlessFrames:
      return RunHeadlessFrames(commandLine, ContentFolder(commandLine));
    case CommandLine::Mode::Play:
      return RunPlay(commandLine, ContentFolder(commandLine));
  }
  return ExitSuccess;
}
