#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

// Drives the game from a script, one command a line, the way a tester would with a finger:
//   tap PATH | press PATH | release PATH      pointer on the widget's centre (PATH: Canvas/Panel/Button)
//   finger N down|move|up X Y                 finger N at a point (reference pixels), taken as a
//                                             player's: by a widget, the stick or the look pad
//   wait SECONDS | frames N                   simulated time
//   axis NAME VALUE                           hold an on-screen axis until changed
//   expect text PATH "TEXT" | expect active PATH true|false | expect pref KEY VALUE | expect scene NAME
//   expect axis NAME VALUE                    an on-screen axis within 0.01 of VALUE
//   dump                                      one JSON line: scene, preference store, mission counters
//   screenshot FILE                           the next frame as a PNG (in a window only)
//   repeat N ... end                          the lines between, N times (blocks may nest)
// Blank lines and lines starting with # are skipped. A script whose repeat blocks do not pair
// up is refused before it starts.
enum ScriptStatus { ScriptPassed = 0, ScriptContentError = 1, ScriptBadInput = 2, ScriptFailed = 3 };

// How a script's frames run: headless on the simulated clock, or shown in a window.
struct ScriptFrames {
  // One frame of 1/60 s.
  std::function<void()> step;
  // Runs one frame and writes it as a PNG; false when it was not written (the log says why).
  // Empty without a window.
  std::function<bool(const std::filesystem::path&)> screenshot;
};

// Runs the script from the main menu (or `startScene`) on `engine`, which has loaded nothing
// yet; messages go to `out`. Returns a ScriptStatus.
int RunScript(engine::Engine& engine, std::istream& script, std::ostream& out, const ScriptFrames& frames,
              const std::string& startScene = "MainMenu");

// The script file on a headless engine.
int RunHeadlessScript(const CommandLine& commandLine, const std::filesystem::path& contentFolder, std::ostream& out);

// The script file, read before anything starts; false (with the reason on `out`) when it
// cannot be read.
bool OpenScript(const std::filesystem::path& file, std::ifstream& stream, std::ostream& out);
