// The player's controls and the level's session, per frame: the input record, the look
// controller and the hooks' per-frame work; and a whole headless frame of a campaign scene with
// its HUD live and no fighting, against an empty scene.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/controls/InputControl.h"
#include "game/controls/SmoothMouseLook.h"
#include "game/storage/Constants.h"
#include "platform/engine/Engine.h"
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

}  // namespace

BENCHMARK_MAIN();
