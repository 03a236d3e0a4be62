#include "app/PlayMode.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/Runner.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

#ifdef FPS_HAS_FRONTEND
#include <fstream>
#include <iostream>
#include <optional>

#include "app/FramePacer.h"
#include "app/ScriptDriver.h"
#include "platform/audio/sdl/AudioDevice.h"
#include "platform/render/FrontEnd.h"
#include "platform/touch/KeyBindings.h"
#include "platform/touch/sdl/SdlInput.h"
#endif

namespace {

constexpr const char* headlessHint = "run it headless instead, e.g. fps --headless --frames 600";

// One line: why there is no window, and what to do instead.
int NoWindow(const std::string& why) {
  std::printf("No display to open the game's window on (%s): %s\n", why.c_str(), headlessHint);
  return ExitBadCommandLine;
}

volatile std::sig_atomic_t stopRequested = 0;

// Set while the program's statics are made, before main: the start of the player's wait.
const auto processStart = std::chrono::steady_clock::now();

}  // namespace

#ifdef FPS_HAS_FRONTEND

namespace {

constexpr float noticeSeconds = 10.0f;

bool HasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return true;
  }
  return false;
}

void ReportFirstFrame() {
  const auto waited =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - processStart);
  engine::Log("first frame shown " + std::to_string(waited.count()) + " ms after start");
}

// A scene that cannot be loaded in a window: the player reads why and is back at the menu. A
// menu that cannot be loaded either ends the run (SceneLoadError).
bool BackToTheMenu(engine::Engine& engine, render::FrontEnd& frontEnd, const engine::SceneLoadError& error) {
  const std::string why = error.problems().empty() ? std::string("no reason given") : error.problems().front();
  engine.scenes().LoadSceneNow("MainMenu", engine.world());
  frontEnd.ShowNotice("This level cannot be loaded, so you are back at the menu. " + why, noticeSeconds);
  return true;
}

}  // namespace

int RunPlay(const CommandLine& commandLine, const std::filesystem::path& contentFolder) {
  const bool scripted = commandLine.mode == CommandLine::Mode::Script;
  const bool screenshotRun = !commandLine.screenshotFile.empty();
  std::ifstream script;
  if (scripted && !OpenScript(commandLine.scriptFile, script, std::cout)) return ScriptBadInput;
  if (!HasDisplay()) return NoWindow("neither DISPLAY nor WAYLAND_DISPLAY is set");

  engine::Engine engine(EngineOptionsFor(commandLine, contentFolder, false));
  render::FrontEnd& frontEnd = engine.Service<render::FrontEnd>();
  // Runs that picture the game draw as fast as they can; play waits for the display.
  if (!frontEnd.Open("Frontline Ops", commandLine.windowWidth, commandLine.windowHeight, !screenshotRun && !scripted)) {
    return NoWindow(frontEnd.whyNotOpen());
  }
  std::optional<touch::SdlInput> input;
  try {
    input.emplace(engine, contentFolder / "input" / "bindings.json");
  } catch (const touch::BindingsError& error) {
    engine::Log(error.what());
    return ExitContentError;
  }
  if (!screenshotRun && !scripted) engine.Service<audio::AudioDevice>();
  std::signal(SIGINT, [](int) { stopRequested = 1; });
  std::signal(SIGTERM, [](int) { stopRequested = 1; });
  // Window events; false once the user has closed the window or stopped the program.
  const auto poll = [&](bool forwardInput) {
    const engine::Vector2 windowSize = frontEnd.window()->size();
    const bool open = frontEnd.Poll([&](const SDL_Event& event) {
      if (forwardInput) input->HandleEvent(event, windowSize);
    });
    return open && !stopRequested;
  };

  if (scripted) {
    // The script's taps drive the game; the player's are not mixed in.
    const auto step = [&] {
      if (!poll(false)) engine.RequestQuit();
      try {
        engine.Step(simulatedFrame);
      } catch (const engine::SceneLoadError& error) {
        for (const std::string& problem : error.problems()) engine::Log(problem);
        BackToTheMenu(engine, frontEnd, error);
      }
    };
    const auto screenshot = [&](const std::filesystem::path& file) {
      frontEnd.CaptureNextFrame();
      step();
      return frontEnd.Screenshot(file);
    };
    return RunScript(engine, script, std::cout, ScriptFrames{step, screenshot}, commandLine.startScene);
  }

  FramePacer pacer;
  long long frame = 0;
  const int status = RunFromMainMenu(
      commandLine, engine,
      FrameLoop{.nextFrame =
                    [&] {
                      // Closing the window, Ctrl+C or the last frame of a screenshot run: the user quits.
                      if (!poll(true) || (screenshotRun && frame + 1 >= commandLine.frames)) engine.RequestQuit();
                      if (screenshotRun && frame + 1 >= commandLine.frames) frontEnd.CaptureNextFrame();
                      return screenshotRun ? simulatedFrame : pacer.NextFrame();
                    },
                .frameDone =
                    [&] {
                      if (++frame == 1) ReportFirstFrame();
                    },
                .cannotLoad = [&](const engine::SceneLoadError& error) {
                  return BackToTheMenu(engine, frontEnd, error);
                }});
  if (status == ExitSuccess && screenshotRun && !frontEnd.Screenshot(commandLine.screenshotFile)) {
    return ExitContentError;
  }
  return status;
}

#else

int RunPlay(const CommandLine&, const std::filesystem::path&) {
  return NoWindow("this build has no window: SDL2 or the OpenGL ES headers were missing when it was built");
}

#endif
