#pragma once
#include <filesystem>
#include <functional>

#include "app/CommandLine.h"
#include "platform/engine/Engine.h"

// Exit statuses of the program.
enum ExitStatus { ExitSuccess = 0, ExitContentError = 1, ExitBadCommandLine = 2 };

constexpr float simulatedFrame = 1.0f / 60.0f;

engine::EngineOptions EngineOptionsFor(const CommandLine& commandLine, const std::filesystem::path& contentFolder,
                                       bool headless);

// Loads "MainMenu" (or the --scene one) and steps frames until the engine finishes; `nextFrame`
// gives each frame's real seconds. A scene that cannot be loaded ends the run with
// ExitContentError.
int RunFromMainMenu(const CommandLine& commandLine, engine::Engine& engine, const std::function<float()>& nextFrame);

// Loads the start scene, runs the asked number of frames on the simulated clock (1/60 s each)
// and quits as a user would: the last frame runs every OnApplicationQuit.
int RunHeadlessFrames(const CommandLine& commandLine, const std::filesystem::path& contentFolder);
