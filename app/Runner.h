#pragma once
#include <filesystem>
#include <functional>

#include "app/CommandLine.h"
#include "platform/engine/Engine.h"

// Exit statuses of the program. A mode that cannot run where it was started (a window with no
// display to open it on) counts as a bad command line: nothing of it ran. The autoplay bot ends
// with ExitLevelUnfinished when a level it played was not completed.
enum ExitStatus { ExitSuccess = 0, ExitContentError = 1, ExitBadCommandLine = 2, ExitLevelUnfinished = 3 };

constexpr float simulatedFrame = 1.0f / 60.0f;

engine::EngineOptions EngineOptionsFor(const CommandLine& commandLine, const std::filesystem::path& contentFolder,
                                       bool headless);

// The headless options that reach the engine's services: --ads.
void ApplyHeadlessOptions(const CommandLine& commandLine, engine::Engine& engine);


// What a run does around its frames.
struct FrameLoop {
  // Each frame's real seconds, asked for before the frame.
  std::function<float()> nextFrame;
  // After each frame, once it has been drawn; may be empty.
  std::function<void()> frameDone = nullptr;
  // A scene that cannot be loaded, its problems already logged: true when the handler has
  // loaded another scene to carry on with; false, or empty, ends the run.
  std::function<bool(const engine::SceneLoadError&)> cannotLoad = nullptr;
};

// Loads "MainMenu" (or the --scene one) and steps frames until the engine finishes. A scene that
// cannot be loaded ends the run with ExitContentError, unless the loop's handler carries on.
int RunFromMainMenu(const CommandLine& commandLine, engine::Engine& engine, const FrameLoop& loop);

// Loads the start scene, runs the asked number of frames on the simulated clock (1/60 s each)
// and quits as a user would: the last frame runs every OnApplicationQuit.
int RunHeadlessFrames(const CommandLine& commandLine, const std::filesystem::path& contentFolder);
