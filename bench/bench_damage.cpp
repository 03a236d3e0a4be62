// Costs of the damage framework: one blast over a crowd of colliders, and twenty ragdolls
// falling and settling at once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"
#include "platform/fps/BodyPart.h"
#include "platform/fps/CameraShake.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/ExplosiveProp.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using engine::Vector3;

engine::EngineOptions Options() {
  return engine::EngineOptions{.dataFolder = std::filesystem::temp_directory_path(), .contentFolder = FPS_CONTENT_DIR};
}

template <class T>
T* Add(engine::World& world, const std::string& name, const Vector3& position, engine::GameObject* parent = nullptr) {
  engine::GameObject* object = world.CreateObject(name, parent);
  object->transform.localPosition = position;
  return object->AddComponent<T>();
}

// 50 colliders within the blast (8 m): 12 soldiers of three colliders each (body, head and
// legs, with body parts), 8 loose crates and 6 walls, plus the floor. The soldiers cannot die
// and the crates are put back between blasts, so every blast meets the same crowd. Log lines
// go to a sink that drops them, as the headless game's JSON mode keeps them off the screen.
void BM_Blast50Colliders(benchmark::State& state) {
  engine::SetLogSink([](const std::string&) {});
  engine::Engine engine(Options());
  engine::World& world = engine.world();
  Add<physics::BoxCollider>(world, "Floor", Vector3(0.0f, -0.5f, 0.0f))->size = Vector3(60.0f, 1.0f, 60.0f);
  for (int i = 0; i < 12; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / 12.0f;
    auto* health = Add<fps::CharacterHealth>(world, "Soldier", Vector3(std::cos(angle), 0.0f, std::sin(angle)) * 5.0f);
    health->hitPoints = 1e30f;
    engine::GameObject& soldier = health->gameObject();
    soldier.layer = 13;
    auto* body = soldier.AddComponent<physics::BoxCollider>();
    body->center = Vector3(0.0f, 1.2f, 0.0f);
    body->size = Vector3(0.5f, 0.7f, 0.3f);
    Add<physics::SphereCollider>(world, "Head", Vector3(0.0f, 1.7f, 0.0f), &soldier)->radius = 0.15f;
    soldier.Find("Head")->AddComponent<fps::BodyPart>()->damageMultiplier = 2.5f;
    auto* legs = Add<physics::BoxCollider>(world, "Legs", Vector3(0.0f, 0.45f, 0.0f), &soldier);
    legs->size = Vector3(0.4f, 0.9f, 0.25f);
    legs->gameObject().AddComponent<fps::BodyPart>();
  }
  std::vector<physics::Rigidbody*> crates;
  std::vector<Vector3> crateHomes;
  for (int i = 0; i < 8; ++i) {
    const float angle = 6.2831853f * (static_cast<float>(i) + 0.5f) / 8.0f;
    const Vector3 home = Vector3(std::cos(angle), 0.0f, std::sin(angle)) * 3.0f + Vector3(0.0f, 0.4f, 0.0f);
    auto* box = Add<physics::BoxCollider>(world, "Crate", home);
    box->size = Vector3(0.8f);
    crates.push_back(box->gameObject().AddComponent<physics::Rigidbody>());
    crateHomes.push_back(home);
  }
  for (int i = 0; i < 6; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / 6.0f;
    Add<physics::BoxCollider>(world, "Wall", Vector3(std::cos(angle), 0.0f, std::sin(angle)) * 7.0f +
                                                 Vector3(0.0f, 1.0f, 0.0f))->size = Vector3(1.0f, 2.0f, 1.0f);
  }
  engine.Step(1.0f / 60);
  std::size_t reached = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto* barrel = Add<fps::ExplosiveProp>(world, "Barrel", Vector3(0.0f));
    barrel->blastRadius = 8.0f;
    barrel->blastForce = 0.0f;  // the crowd stays put
    physics::PhysicsWorld::Get().SyncTransforms();
    state.ResumeTiming();
    barrel->Detonate();
    state.PauseTiming();
    reached = physics::PhysicsWorld::Get().OverlapSphere(Vector3(0.0f, 0.5f, 0.0f), 8.0f).size();
    engine::Destroy(&barrel->gameObject());
    world.ProcessDestroys();
    fps::CameraShake::Clear();
    for (std::size_t i = 0; i < crates.size(); ++i) crates[i]->MovePosition(crateHomes[i]);
    state.ResumeTiming();
  }
  state.counters["colliders"] = static_cast<double>(reached) - 1.0;  // less the floor
  engine::SetLogSink(nullptr);
}
BENCHMARK(BM_Blast50Colliders)->Unit(benchmark::kMicrosecond);

// Twenty target soldiers (the shipped prefab, eleven bodies and ten joints each) shot dead at
// once, then 3 s of frames at 60 a second while they fall and come to rest. Reported: the
// frame time over the whole fall (per_frame) and the slowest frame (worst_frame), in seconds.
void BM_TwentyRagdollsSettle(benchmark::State& state) {
  const std::filesystem::path content = std::filesystem::temp_directory_path() / "fps-bench-ragdolls";
  std::filesystem::create_directories(content / "scenes");
  std::filesystem::remove(content / "prefabs");
  std::filesystem::create_directory_symlink(std::filesystem::path(FPS_CONTENT_DIR) / "prefabs", content / "prefabs");
  {
    engine::Json objects = engine::Json::array();
    objects.push_back({{"name", "Floor"},
                       {"transform", {{"position", {0, -0.5, 0}}}},
                       {"components", {{{"type", "BoxCollider"}, {"size", {80, 1, 80}}}}}});
    for (int i = 0; i < 20; ++i) {
      objects.push_back({{"prefab", "target_soldier"},
                         {"name", "Soldier" + std::to_string(i)},
                         {"transform", {{"position", {(i % 5) * 3.0, 0, (i / 5) * 3.0}}}}});
    }
    std::ofstream(content / "scenes" / "Ragdolls.json") << engine::Json{{"objects", objects}}.dump();
  }
  constexpr int frames = 180;
  double worst = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::Engine engine(Options());
      engine::BuiltScene built = engine::LoadSceneFile(content / "scenes" / "Ragdolls.json");
      engine.world().Adopt(std::move(built.objects), built.roots);
      engine.Step(1.0f / 60);
      for (fps::CharacterHealth* soldier : engine.world().FindObjectsOfType<fps::CharacterHealth>()) {
        soldier->ApplyDamage(500.0f, Vector3(0.3f, 0.0f, 1.0f), Vector3(0.0f, 1.6f, -10.0f), nullptr, true, false);
      }
      state.ResumeTiming();
      for (int frame = 0; frame < frames; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        engine.Step(1.0f / 60);
        worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      }
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * frames,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["worst_frame"] = worst;
}
BENCHMARK(BM_TwentyRagdollsSettle)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
