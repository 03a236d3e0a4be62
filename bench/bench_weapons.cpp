// Cost of one shot of the player's weapons: the ray cast, the penetration of a thin cover and the
// hit operation on what each ray reaches (damage, impact effects, sound, bullet hole), in a level
// of 2,000 static colliders.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneFile.h"
#include "platform/fps/ShotTrace.h"
#include "platform/fps/WeaponUnit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace {

using engine::Vector3;

engine::EngineOptions Options() {
  return engine::EngineOptions{.dataFolder = std::filesystem::temp_directory_path(), .contentFolder = FPS_CONTENT_DIR};
}

// A battle rifle at the eye, a board 5 m ahead, a soldier (head, torso, legs) behind it that
// cannot die, and 2,000 boxes round about, none in the line of fire.
class Lane {
 public:
  Lane() : engine(Options()) {
    // The game's rules stay out of it: the framework's own cost.
    fps::WeaponUnit::hooks() = {};
    const char* scene = R"({"objects": [
      {"name": "Rifle", "transform": {"position": [0, 1.6, 0]},
       "components": [{"type": "WeaponUnit", "haveWeapon": true, "damage": 40, "range": 60, "penetration": 0.3}]},
      {"name": "Board", "transform": {"position": [0, 1.5, 5]}, "components": [{"type": "BoxCollider", "size": [2, 2, 0.03]}]},
      {"name": "Soldier", "layer": 13, "transform": {"position": [0, 0, 8]},
       "components": [{"type": "CharacterHealth", "hitPoints": 1e30}],
       "children": [
         {"name": "Head", "tag": "Head", "layer": 13, "transform": {"position": [0, 1.69, 0]},
          "components": [{"type": "SphereCollider", "radius": 0.15}, {"type": "BodyPart", "damageMultiplier": 2.5}]},
         {"name": "Torso", "tag": "Flesh", "layer": 13,
          "components": [{"type": "BoxCollider", "center": [0, 1.2, 0], "size": [0.55, 0.7, 0.32]},
                         {"type": "BodyPart", "damageMultiplier": 1}]},
         {"name": "Legs", "tag": "Flesh", "layer": 13,
          "components": [{"type": "BoxCollider", "center": [0, 0.43, 0], "size": [0.5, 0.86, 0.3]},
                         {"type": "BodyPart", "damageMultiplier": 0.8}]}]}]})";
    engine::BuiltScene built = engine::BuildScene(engine::Json::parse(scene), "bench lane");
    engine.world().Adopt(std::move(built.objects), built.roots);
    weapon = engine.world().FindByPath("Rifle")->GetComponent<fps::WeaponUnit>();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-100.0f, 100.0f), size(0.3f, 6.0f), height(0.3f, 4.0f);
    for (int placed = 0; placed < 2000;) {
      const Vector3 centre(across(random), 0.0f, across(random));
      if (std::abs(centre.x) < 8.0f) continue;
      const Vector3 extent(size(random), height(random), size(random));
      engine::GameObject* object = engine.world().CreateObject("Box");
      object->transform.localPosition = centre + Vector3(0.0f, extent.y * 0.5f, 0.0f);
      object->AddComponent<physics::BoxCollider>()->size = extent;
      ++placed;
    }
    physics::Physics::SyncTransforms();
    engine.Step(1.0f / 60.0f);
  }

  // One shot at the torso, through the board: two rays' worth of hits.
  void Shoot() {
    const Vector3 direction(0.0f, -0.05f, 1.0f);
    const fps::ShotPath path = fps::TraceShot(eye, direction, weapon->range, weapon->penetration);
    if (path.first) weapon->HitObject(*path.first, direction, false);
    if (path.second) weapon->HitObject(*path.second, direction, true);
  }

  // Ends a frame, so effect pieces age and are reused as they are in play.
  void EndFrame() { engine.Step(1.0f / 60.0f); }

 private:
  engine::Engine engine;
  fps::WeaponUnit* weapon = nullptr;
  Vector3 eye{0.0f, 1.6f, 0.0f};
};

// A shot every frame at 60 frames a second, faster than any gun fires: the effect pieces in
// flight are as many as sustained fire makes.
// Timed by hand around the shot alone: pausing the benchmark's clock for every frame costs more
// than a shot.
void BM_ShotThroughCoverIntoASoldier(benchmark::State& state) {
  Lane lane;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    lane.Shoot();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    lane.EndFrame();
  }
}
BENCHMARK(BM_ShotThroughCoverIntoASoldier)
    ->UseManualTime()
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
