// One headless frame of the test range while the player holds the trigger of the assault rifle
// at ten soldiers standing across the firing lane: the player's body, view and vitals, the rack
// and the shots' rays, hits, impact effects and the soldiers' body parts, all in one frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/World.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/EngineInputSource.h"
#include "platform/fps/LookState.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"

namespace {

constexpr float frame = 1.0f / 60.0f;
constexpr float toughness = 1e6f;

// Ten of the damage's target soldiers, 14 m ahead of the player's start, a metre and a half
// apart, too tough to fall during the run: the rifle keeps hitting the one in its sights.
engine::Json Soldiers() {
  engine::Json objects = engine::Json::array();
  for (int i = 0; i < 10; ++i) {
    const float x = -6.75f + 1.5f * static_cast<float>(i);
    objects.push_back({{"prefab", "target_soldier"},
                       {"id", "soldier" + std::to_string(i)},
                       {"transform", {{"position", {x, 0, 2}}, {"rotation", {0, 180, 0}}}},
                       {"overrides", {{"soldier", {{"CharacterHealth", {{"hitPoints", toughness}}}}}}}});
  }
  return {{"objects", objects}};
}

void RangeFrameFiringAtTenSoldiers(benchmark::State& state) {
  const std::filesystem::path content = FPS_CONTENT_DIR;
  engine::Engine engine(engine::EngineOptions{
      .dataFolder = std::filesystem::temp_directory_path() / "fps-bench-range", .contentFolder = content});
  engine.scenes().LoadSceneNow("TestRange", engine.world());
  engine::BuiltScene soldiers = engine::BuildScene(Soldiers(), "bench soldiers", {}, content / "prefabs");
  engine.world().Adopt(std::move(soldiers.objects), soldiers.roots);
  // The view on the middle soldier's chest.
  engine::GameObject* player = engine.world().FindByPath("Player");
  player->transform.SetPosition({0.75f, 0.0f, -12.0f});
  for (int i = 0; i < 60; ++i) engine.Step(frame);

  auto* input = player->GetComponent<fps::EngineInputSource>();
  auto* look = engine.world().FindByPath("Player/ViewPivot")->GetComponent<fps::LookState>();
  auto* rack = engine.world().FindByPath("Main Camera/Weapons")->GetComponent<fps::WeaponRack>();
  input->Fire(true);
  for (auto _ : state) {
    // A magazine that never runs dry, so every frame is a frame of fire, and a player who holds
    // the aim down against the climb, so the shots stay on the soldiers.
    if (fps::WeaponUnit* rifle = rack->CurrentUnit()) rifle->bulletsLeft = rifle->bulletsPerClip;
    look->rotationX = look->rotationY = look->recoilX = look->recoilY = 0.0f;
    engine.Step(frame);
  }
  input->Fire(false);
  // What the frames did: the rifle's hits (damage dealt over its damage per shot).
  float dealt = 0.0f;
  for (fps::CharacterHealth* soldier : engine.world().FindObjectsOfType<fps::CharacterHealth>()) {
    dealt += toughness - soldier->hitPoints;
  }
  if (const fps::WeaponUnit* rifle = rack->CurrentUnit()) {
    state.counters["hits"] = benchmark::Counter(dealt / rifle->damage);
    state.counters["hits/frame"] = benchmark::Counter(dealt / rifle->damage / static_cast<double>(state.iterations()));
  }
}
BENCHMARK(RangeFrameFiringAtTenSoldiers)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
