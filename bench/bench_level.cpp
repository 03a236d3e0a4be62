// The player's controls and the level's session, per frame: the input record, the look
// controller and the hooks' per-frame work; and a whole headless frame of a campaign scene with
// its HUD live and no fighting, against an empty scene.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/controls/CombatHooks.h"
#include "game/controls/InputControl.h"
#include "game/controls/SmoothMouseLook.h"
#include "game/session/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/fps/WeaponUnit.h"
#include "platform/touch/OnScreenControls.h"

namespace {

std::filesystem::path DataFolder() { return std::filesystem::temp_directory_path() / "fps-bench-level"; }

// One frame's input record, look controller, ammunition display and aim ray, with the stick and
// the look pad held and the campaign scene's HUD to write to.
void ControlsFrame(benchmark::State& state) {
  engine::Engine engine(engine::EngineOptions{.dataFolder = DataFolder(), .contentFolder = FPS_CONTENT_DIR});
  engine.scenes().LoadSceneNow("Map1", engine.world());
  engine.Step(1.0f / 60);
  engine::GameObject* player = engine.world().FindByPath("Player");
  player->AddComponent<fps::PlayerVitals>();
  auto* input = InputControl::instance;
  engine::GameObject* pivot = engine.world().CreateObject("ViewPivot", player);
  auto* look = pivot->AddComponent<SmoothMouseLook>();
  engine.world().FindByPath("Player/Main Camera")->AddComponent<fps::CameraControl>()->playerObj = player;
  engine::GameObject* weapon = engine.world().CreateObject("Gun");
  auto* unit = weapon->AddComponent<fps::WeaponUnit>();
  unit->bulletsLeft = 27;
  unit->bulletsPerClip = 30;
  engine.Step(1.0f / 60);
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
