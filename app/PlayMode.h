#pragma once
#include <filesystem>

#include "app/CommandLine.h"

// The game in a window: the main menu on screen, fingers (or the mouse as one finger) and the
// keyboard as input, sound on the audio device. Without a display it says so and points to
// the headless mode. With --frames N --screenshot FILE it runs N frames of 1/60 s, writes the
// last one as a PNG and quits as a user would.
int RunPlay(const CommandLine& commandLine, const std::filesystem::path& contentFolder);
