#pragma once
#include <filesystem>
#include <iosfwd>

#include "app/CommandLine.h"

// `fps --headless --autoplay`: the bot plays from the main menu as a person would, through the
// on-screen controls and the screen's buttons, and prints one JSON line per level on `out`
// (campaign, level, result, gameSeconds, kills, headShots, earning, deaths, restarts), then a
// summary line. A failed level is restarted a few times. Returns ExitSuccess when every level it
// played was completed, ExitLevelUnfinished when one was not, ExitContentError when a scene could
// not be loaded.
int RunAutoplay(const CommandLine& commandLine, const std::filesystem::path& contentFolder, std::ostream& out);
