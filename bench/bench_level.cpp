// The player's controls and the level's session, per frame: the input record, the look
// controller and the hooks' per-frame work; a whole headless frame of a campaign scene with
// its HUD live and no fighting, against an empty scene; and a campaign scene loaded again as
// each level start loads it, step by step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/controls/InputControl.h"
#include "game/controls/SmoothMouseLook.h"
#include "game/storage/Constants.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/World.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"
#include "platform/touch/OnScreenControls.h"

namespace {

std::filesystem::path DataFolder() { return std::filesystem::temp_directory_path() / "fps-bench-level"; }

// One frame's input record, look controller, ammunition display and aim ray of the Desert
// scene's own player, with the stick and the look pad held and the pistol in hand.
void ControlsFrame(benchmark::State& state) {
  engine::Engine engine(engine::EngineOptions{.dataFolder = DataFolder(), .contentFolder = FPS_CONTENT_DIR});
  Constants::SetGunStatus(0, 1);
  engine.scenes().LoadSceneNow("Map1", engine.world());
  for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);  // the pistol drawn
  InputControl* input = InputControl::instance;
  SmoothMouseLook* look = SmoothMouseLook::instance;
  const fps::WeaponRack* rack = engine.world().FindByPath("Main Camera/Weapons")->GetComponent<fps::WeaponRack>();
  fps::WeaponUnit* unit = rack->CurrentUnit();
  if (!input || !look || !unit) {
    state.SkipWithError("the Desert scene has no player with a weapon in hand");
    return;
  }
  touch::OnScreenControls::current().HoldAxis("Vertical", 0.8f);
  touch::OnScreenControls::current().HoldAxis("Mouse X", 0.6f);
  const fps::WeaponUnit::Hooks& hooks = fps::WeaponUnit::hooks();
  for (auto _ : state) {
    input->Update();
    look->Update();
    hooks.ammoShown(*unit);
    hooks.aiming(*unit);
    benchmark::DoNotOptimize(look->rotationX);
  }
}
BENCHMARK(ControlsFrame)->Unit(benchmark::kMicrosecond);

void HeadlessFrame(benchmark::State& state, const char* scene) {
  engine::Engine engine(engine::EngineOptions{.dataFolder = DataFolder(), .contentFolder = FPS_CONTENT_DIR});
  if (*scene) engine.scenes().LoadSceneNow(scene, engine.world());
  for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60);  // past the objective's reveal and the start
  for (auto _ : state) engine.Step(1.0f / 60);
}
BENCHMARK_CAPTURE(HeadlessFrame, EmptyScene, "")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HeadlessFrame, DesertLevel, "Map1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HeadlessFrame, CityLevel, "Map2")->Unit(benchmark::kMicrosecond);

// Building a campaign scene from its (already parsed) file, and throwing the built objects away
// unwoken (an engine is there for the libraries its fields name).
void CampaignSceneBuild(benchmark::State& state, const char* scene) {
  engine::Engine engine(engine::EngineOptions{.dataFolder = DataFolder(), .contentFolder = FPS_CONTENT_DIR});
  const std::filesystem::path file = std::filesystem::path(FPS_CONTENT_DIR) / "scenes" / (std::string(scene) + ".json");
  std::stringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  size_t objects = 0;
  size_t components = 0;
  for (auto _ : state) {
    engine::BuiltScene built = engine::BuildSceneFileText(file, text.str());
    objects = built.objects.size();
    components = 0;
    for (const auto& object : built.objects) components += object->components().size();
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["components"] = static_cast<double>(components);
}
BENCHMARK_CAPTURE(CampaignSceneBuild, Desert, "Map1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CampaignSceneBuild, City, "Map2")->Unit(benchmark::kMillisecond);

// A campaign scene replacing itself, as every level start does: the old scene destroyed, the
// file built and woken, then its first frame. Counters give each step's share.
void CampaignSceneReload(benchmark::State& state, const char* scene) {
  using Clock = std::chrono::steady_clock;
  engine::Engine engine(engine::EngineOptions{.dataFolder = DataFolder(), .contentFolder = FPS_CONTENT_DIR});
  engine.scenes().LoadSceneNow(scene, engine.world());
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60);
  double destroy = 0, load = 0, firstFrame = 0;
  const auto ms = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
  };
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    engine.world().DestroyScene();
    const Clock::time_point destroyed = Clock::now();
    engine.scenes().LoadSceneNow(scene, engine.world());
    const Clock::time_point loaded = Clock::now();
    engine.Step(1.0f / 60);
    const Clock::time_point stepped = Clock::now();
    destroy += ms(start, destroyed);
    load += ms(destroyed, loaded);
    firstFrame += ms(loaded, stepped);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["destroy_ms"] = destroy / n;
  state.counters["load_ms"] = load / n;
  state.counters["first_frame_ms"] = firstFrame / n;
}
BENCHMARK_CAPTURE(CampaignSceneReload, Desert, "Map1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CampaignSceneReload, City, "Map2")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
