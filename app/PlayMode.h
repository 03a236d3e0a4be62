#pragma once
#include <filesystem>

#include "app/CommandLine.h"

// The game in a window: the main menu on screen, fingers (or the mouse as one finger) and the
// keyboard as input, sound on the audio device, at most 60 frames a second. Without a display
// it says so in one line, points to the headless mode and gives ExitBadCommandLine. With
// --frames N --screenshot FILE it runs N frames of 1/60 s, writes the last one as a PNG and
// quits as a user would; with --script FILE the script drives the shown game frame by frame.
// A level that cannot be loaded is named on screen and the game goes back to the menu.
int RunPlay(const CommandLine& commandLine, const std::filesystem::path& contentFolder);
