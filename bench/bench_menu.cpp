// From nothing to the main menu's first frame, headless: what a player waits for at start-up
// besides the window.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/engine/Engine.h"

namespace {

void MenuFirstFrame(benchmark::State& state) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "fps-bench-menu";
  for (auto _ : state) {
    {
      engine::Engine engine(engine::EngineOptions{.dataFolder = data, .contentFolder = FPS_CONTENT_DIR});
      engine.scenes().LoadSceneNow("MainMenu", engine.world());
      engine.Step(1.0f / 60);
      state.PauseTiming();  // shutting down is not part of the wait
    }
    state.ResumeTiming();
  }
}
BENCHMARK(MenuFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
