#include "app/PlayMode.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>

#include "app/Runner.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

#ifdef FPS_HAS_FRONTEND
#include <optional>

#include "platform/audio/sdl/AudioDevice.h"
#include "platform/render/FrontEnd.h"
#include "platform/touch/KeyBindings.h"
#include "platform/touch/sdl/SdlInput.h"
#endif

namespace {

constexpr const char* noWindowHint =
    "No display to open the game's window on: run it headless instead, e.g. fps --headless --frames 600";

volatile std::sig_atomic_t stopRequested = 0;

// Set while the program's statics are made, before main: the start of the player's wait.
const auto processStart = std::chrono::steady_clock::now();


}  // namespace

#ifdef FPS_HAS_FRONTEND

namespace {
// SDL falls back to an invisible off-screen window where there is no display; a player would
// see nothing, so without a named display (or an explicitly chosen SDL video driver) the
// game says so instead.
bool HasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return true;
  }
  return false;
}
}  // namespace

int RunPlay(const CommandLine& commandLine, const std::filesystem::path& contentFolder) {
  if (!HasDisplay()) {
    std::printf("%s\n", noWindowHint);
    return ExitSuccess;
  }
  const bool screenshotRun = !commandLine.screenshotFile.empty();
  engine::Engine engine(EngineOptionsFor(commandLine, contentFolder, false));
  render::FrontEnd& frontEnd = engine.Service<render::FrontEnd>();
  // A screenshot run draws as fast as it can; play waits for the display.
  if (!frontEnd.Open("Frontline Ops", 1280, 720, !screenshotRun)) {
    std::printf("%s\n", noWindowHint);
    return ExitSuccess;
  }
  std::optional<touch::SdlInput> input;
  try {
    input.emplace(engine, contentFolder / "input" / "bindings.json");
  } catch (const touch::BindingsError& error) {
    engine::Log(error.what());
    return ExitContentError;
  }
  if (!screenshotRun) engine.Service<audio::AudioDevice>();
  std::signal(SIGINT, [](int) { stopRequested = 1; });
  std::signal(SIGTERM, [](int) { stopRequested = 1; });

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  long long frame = 0;
  bool firstFrameReported = false;
  const int status = RunFromMainMenu(commandLine, engine, [&] {
    if (!firstFrameReported && engine::Time::frameCount() == 1) {
      firstFrameReported = true;
      const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - processStart);
      engine::Log("first frame shown " + std::to_string(waited.count()) + " ms after start");
    }
    const engine::Vector2 windowSize = frontEnd.window()->size();
    const bool open = frontEnd.Poll([&](const SDL_Event& event) { input->HandleEvent(event, windowSize); });
    // Closing the window, Ctrl+C or the last frame of a screenshot run: the user quits.
    if (!open || stopRequested || (screenshotRun && ++frame >= commandLine.frames)) engine.RequestQuit();
    if (screenshotRun) return simulatedFrame;
    const auto now = Clock::now();
    const float elapsed = std::chrono::duration<float>(now - last).count();
    last = now;
    return elapsed;
  });
  if (status == ExitSuccess && screenshotRun && !frontEnd.Screenshot(commandLine.screenshotFile)) {
    return ExitContentError;
  }
  return status;
}

#else

int RunPlay(const CommandLine&, const std::filesystem::path&) {
  std::printf("This build has no window (SDL2 or OpenGL ES headers were missing when it was built). %s\n",
              noWindowHint);
  return ExitSuccess;
}

#endif
