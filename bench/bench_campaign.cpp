// The heaviest campaign level (the most soldiers, then the most objects, of the levels the
// shipped scenes hold), headless: one whole frame of the game in full combat, every soldier
// attacking the player, who holds the trigger (physics, soldiers, weapons, missions, HUD); and
// the loads of its campaign's levels from the result panel's Next button to the first frame of
// play.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "bench/campaign_levels.h"
#include "game/session/GameManager.h"

namespace {

std::filesystem::path DataFolder() { return std::filesystem::temp_directory_path() / "fps-bench-campaign"; }

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void HeaviestLevelInCombat(benchmark::State& state) {
  engine::Engine engine(engine::EngineOptions{.dataFolder = DataFolder(), .contentFolder = FPS_CONTENT_DIR});
  const bench_levels::Level level = bench_levels::HeaviestLevel(engine);
  if (!level.found()) {
    state.SkipWithError("no campaign level holds anything");
    return;
  }
  bench_levels::Start(engine, level);
  bench_levels::Fight fight(engine);
  // Into the fight: the soldiers have turned, found their way and opened fire.
  for (int i = 0; i < 180; ++i) fight.Frame();
  for (auto _ : state) fight.Frame();
  state.SetLabel(level.name());
  state.counters["soldiers"] = level.soldiers;
  state.counters["objects"] = level.objects;
  state.counters["fighting"] = fight.SoldiersFighting();
  state.counters["kills"] = Constants::killCounter;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(HeaviestLevelInCombat)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// Real time from the Next press to the end of the first frame the new scene plays, with the
// frames between (the loading panel, reading, building, activation) at 60 a second: level after
// level of the heaviest level's campaign, from its first, as a player goes on through it (the
// levels' navigation tiles come from the shipped bake).
void NextLevelLoadFromNextButton(benchmark::State& state) {
  engine::Engine engine(engine::EngineOptions{.dataFolder = DataFolder(), .contentFolder = FPS_CONTENT_DIR});
  const bench_levels::Level heaviest = bench_levels::HeaviestLevel(engine);
  if (!heaviest.found()) {
    state.SkipWithError("no campaign level holds anything");
    return;
  }
  bench_levels::Level level = heaviest;
  level.index = 0;
  bench_levels::Start(engine, level);
  double longest = 0.0;
  int frames = 0;
  for (auto _ : state) {
    level.index = (level.index + 1) % 8;
    bench_levels::Choose(level);
    LevelDirector* before = bench_levels::Director(engine.world());
    const int old = before ? before->GetInstanceID() : -1;
    if (GameManager::instance && GameManager::instance->levelCompleteDialogue) {
      GameManager::instance->levelCompleteDialogue->SetActive(true);
    }
    const auto pressed = std::chrono::steady_clock::now();
    if (!bench_levels::Press(engine.world(), "Canvas/LevelCompletePanel/Box/NextButton")) {
      state.SkipWithError("the result panel has no Next button");
      return;
    }
    frames = 0;
    for (; frames < 600; ++frames) {
      engine.Step(1.0f / 60);
      const LevelDirector* now = bench_levels::Director(engine.world());
      if (now && now->GetInstanceID() != old) break;
    }
    // The new scene came in at the end of that frame: the next one is its first of play.
    engine.Step(1.0f / 60);
    ++frames;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
    longest = std::max(longest, seconds);
    state.SetIterationTime(seconds);
    state.PauseTiming();
    bench_levels::PastTheObjective(engine);
    state.ResumeTiming();
  }
  state.SetLabel(heaviest.campaign + " levels 2 to 8");
  state.counters["longest_ms"] = longest * 1e3;
  state.counters["frames"] = frames;
}
BENCHMARK(NextLevelLoadFromNextButton)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
