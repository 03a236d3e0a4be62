#include "app/Runner.h"

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace {

constexpr float simulatedFrame = 1.0f / 60.0f;
volatile std::sig_atomic_t stopRequested = 0;

long PeakMemoryKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

engine::EngineOptions OptionsFor(const CommandLine& commandLine, const std::filesystem::path& contentFolder,
                                 bool headless) {
  return engine::EngineOptions{.dataFolder = commandLine.dataFolder,
                               .contentFolder = contentFolder,
                               .headless = headless,
                               .seed = commandLine.seed};
}

void Report(const CommandLine& commandLine, engine::Engine& engine) {
  if (!commandLine.json) return;
  const nlohmann::json summary{{"event", "quit"},
                               {"frames", engine::Time::frameCount()},
                               {"scene", engine.scenes().activeSceneName()},
                               {"peakMemoryKb", PeakMemoryKilobytes()}};
  std::printf("%s\n", summary.dump().c_str());
}

// Runs frames until the engine finishes; a scene that cannot be loaded ends the run.
template <class NextFrame>
int RunLoop(const CommandLine& commandLine, engine::Engine& engine, NextFrame nextFrame) {
  try {
    engine.scenes().LoadSceneNow("MainMenu", engine.world());
    while (!engine.Finished()) engine.Step(nextFrame());
  } catch (const engine::SceneLoadError& error) {
    for (const std::string& problem : error.problems()) engine::Log(problem);
    return ExitContentError;
  }
  Report(commandLine, engine);
  return ExitSuccess;
}

}  // namespace

int RunHeadlessFrames(const CommandLine& commandLine, const std::filesystem::path& contentFolder) {
  engine::Engine engine(OptionsFor(commandLine, contentFolder, true));
  long long frame = 0;
  return RunLoop(commandLine, engine, [&] {
    // The last frame is the one in which the user quits.
    if (++frame == commandLine.frames) engine.RequestQuit();
    return simulatedFrame;
  });
}

int RunPlay(const CommandLine& commandLine, const std::filesystem::path& contentFolder) {
  std::signal(SIGINT, [](int) { stopRequested = 1; });
  std::signal(SIGTERM, [](int) { stopRequested = 1; });
  engine::Log("The window comes with the front end; running the main menu headless on the real clock (Ctrl+C quits).");
  engine::Engine engine(OptionsFor(commandLine, contentFolder, true));
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  return RunLoop(commandLine, engine, [&] {
    std::this_thread::sleep_until(last + std::chrono::microseconds(16'667));
    const auto now = Clock::now();
    const float elapsed = std::chrono::duration<float>(now - last).count();
    last = now;
    if (stopRequested) engine.RequestQuit();
    return elapsed;
  });
}
