/*
 * Runs the engine through its frames for the modes that start from a scene: load it, then step
 * until the engine finishes, with the callbacks in FrameLoop supplying frame times and handling
 * load failures. Headless runs use it with a fixed frame time and a frame count; a windowed run
 * passes its own callbacks. Quitting is a request to the engine, and the loop ends when Finished
 * turns true.
 */
#include "app/Runner.h"

#include <sys/resource.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/ads/MobileAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace {

long PeakMemoryKilobytes() {
  // Zeroed first, so a failed call reports 0; the peak is in kilobytes on Linux.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void Report(const CommandLine& commandLine, engine::Engine& engine) {
  if (!commandLine.json) return;
  const nlohmann::json summary{{"event", "quit"},
                               {"frames", engine::Time::frameCount()},
                               {"scene", engine.scenes().activeSceneName()},
                               {"peakMemoryKb", PeakMemoryKilobytes()}};
  std::printf("%s\n", summary.dump().c_str());
}

}  // namespace

engine::EngineOptions EngineOptionsFor(const CommandLine& commandLine, const std::filesystem::path& contentFolder,
                                       bool headless) {
  return engine::EngineOptions{.dataFolder = commandLine.dataFolder,
                               .contentFolder = contentFolder,
                               .headless = headless,
                               .seed = commandLine.seed};
}

void ApplyHeadlessOptions(const CommandLine& commandLine, engine::Engine& engine) {
  if (commandLine.adsOutcome) engine.Service<ads::MobileAds>().SimulateOutcome(*commandLine.adsOutcome);
}

int RunFromMainMenu(const CommandLine& commandLine, engine::Engine& engine, const FrameLoop& loop) {
  const auto report = [&](const engine::SceneLoadError& error) {
    for (const std::string& problem : error.problems()) engine::Log(problem);
  };
  try {
    engine.scenes().LoadSceneNow(commandLine.startScene, engine.world());
  } catch (const engine::SceneLoadError& error) {
    report(error);
    return ExitContentError;
  }
  while (!engine.Finished()) {
    try {
      // nextFrame is evaluated before Step begins, so a quit requested inside it already stands
      // when that frame runs.
      engine.Step(loop.nextFrame());
    } catch (const engine::SceneLoadError& error) {
      report(error);
      // The handler may itself load a scene, and a failure of that load also ends the run instead
      // of escaping.
      try {
        if (!loop.cannotLoad || !loop.cannotLoad(error)) return ExitContentError;
      } catch (const engine::SceneLoadError& again) {
        report(again);
        return ExitContentError;
      }
    }
    // Also reached after a failed frame the handler recovered from, so a frame count kept here
    // still advances.
    if (loop.frameDone) loop.frameDone();
  }
  Report(commandLine, engine);
  return ExitSuccess;
}

int RunHeadlessFrames(const CommandLine& commandLine, const std::filesystem::path& contentFolder) {
  engine::Engine engine(EngineOptionsFor(commandLine, contentFolder, true));
  ApplyHeadlessOptions(commandLine, engine);
  long long frame = 0;
  return RunFromMainMenu(commandLine, engine, FrameLoop{.nextFrame = [&] {
                           // The last frame is the one in which the user quits.
                           if (++frame == commandLine.frames) engine.RequestQuit();
                           return simulatedFrame;
                         }});
}
