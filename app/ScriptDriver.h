#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/CommandLine.h"

// Drives the game from a script, one command a line, the way a tester would with a finger:
//   tap PATH | press PATH | release PATH      pointer on the widget's centre (PATH: Canvas/Panel/Button)
//   wait SECONDS | frames N                   simulated time
//   axis NAME VALUE                           hold an on-screen axis until changed
//   expect text PATH "TEXT" | expect active PATH true|false | expect pref KEY VALUE | expect scene NAME
//   screenshot FILE                           the last frame drawn, as a PNG (scripts run in a window)
//   dump                                      one JSON line: scene, preference store, mission counters
// Blank lines and lines starting with # are skipped.
enum ScriptStatus { ScriptPassed = 0, ScriptContentError = 1, ScriptBadInput = 2, ScriptFailed = 3 };

// Runs the script from the main menu; messages go to `out`. Returns a ScriptStatus.
int RunScript(const CommandLine& commandLine, const std::filesystem::path& contentFolder, std::ostream& out);
