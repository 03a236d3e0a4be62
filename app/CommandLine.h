#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdsOutcome.h"

// What the player or a tester asked for on the command line.
struct CommandLine {
  enum class Mode { Play, HeadlessFrames, Script, Autoplay, ValidateContent, BakeNavigation, Prefs, Help };
  Mode mode = Mode::Play;
  bool headless = false;  // no window: a simulated clock and no display, GPU or sound device
  long long frames = 0;
  std::filesystem::path scriptFile;
  std::filesystem::path screenshotFile;  // play: write the last of `frames` frames as a PNG
  int windowWidth = 1280;  // the window's size as it opens, in the window system's pixels
  int windowHeight = 720;
  // prefs: the action ("list", "get", "set") and its words (KEY, or KEY TYPE VALUE).
  std::vector<std::string> prefsCommand;
  std::filesystem::path dataFolder;  // empty: the platform's per-user data folder
  std::string startScene = "MainMenu";  // --scene NAME: the scene play, frames and scripts start in
  std::filesystem::path contentFolder;  // empty: the content the program was built with
  unsigned seed = 0;
  // headless: how every rewarded video ends (--ads); the SDK's own default (watch) when not given.
  std::optional<ads::AdsOutcome> adsOutcome;
  bool json = false;
  // --autoplay: the campaign ("Desert" or "City") and level (1 to 8) to start from, empty and 0
  // for the stored progress; how many levels to play, 0 for every one up to the end of the game.
  std::string autoplayCampaign;
  int autoplayLevel = 0;
  int autoplayLevels = 0;
};

struct CommandLineResult {
  std::optional<CommandLine> commandLine;
  std::string error;  // names the option and the values it accepts
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments);

// $XDG_DATA_HOME/fps, else ~/.local/share/fps, else ./fps-data.
std::filesystem::path DefaultDataFolder();

extern const char* const usageText;
