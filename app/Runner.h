#pragma once
#include <filesystem>

#include "app/CommandLine.h"

// Exit statuses of the program.
enum ExitStatus { ExitSuccess = 0, ExitContentError = 1, ExitBadCommandLine = 2 };

// Loads "MainMenu", runs the asked number of frames on the simulated clock (1/60 s each)
// and quits as a user would: the last frame runs every OnApplicationQuit.
int RunHeadlessFrames(const CommandLine& commandLine, const std::filesystem::path& contentFolder);

// Runs the main menu on the real clock until the process is asked to stop (SIGINT, SIGTERM).
int RunPlay(const CommandLine& commandLine, const std::filesystem::path& contentFolder);
