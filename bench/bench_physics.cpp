// Cost of one physics fixed step with a pile of awake bodies among trigger volumes, and of a
// ray cast through a level of static colliders.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using engine::Vector3;

// Nothing here writes preferences, so the data folder is never touched.
engine::EngineOptions Options() {
  return engine::EngineOptions{.dataFolder = std::filesystem::temp_directory_path(), .contentFolder = FPS_CONTENT_DIR};
}

template <class T>
T* Add(engine::World& world, const Vector3& position) {
  engine::GameObject* object = world.CreateObject("Object");
  object->transform.localPosition = position;
  return object->AddComponent<T>();
}

// 200 bodies (spheres and boxes, 20 × 10, two layers) dropped onto a floor with 50 trigger
// volumes; measured from 40 steps after the drop, when all have landed and are still awake
// (Bullet lets a body sleep after 2 s at rest).
void BM_FixedStep200Bodies50Triggers(benchmark::State& state) {
  engine::Engine engine(Options());
  engine::World& world = engine.world();
  Add<physics::BoxCollider>(world, Vector3(0.0f, -0.5f, 0.0f))->size = Vector3(60.0f, 1.0f, 60.0f);
  for (int i = 0; i < 50; ++i) {
    auto* zone = Add<physics::BoxCollider>(world, Vector3(-18.0f + 4.0f * (i % 10), 1.0f, -8.0f + 4.0f * (i / 10)));
    zone->size = Vector3(3.0f, 2.0f, 3.0f);
    zone->isTrigger = true;
  }
  for (int i = 0; i < 200; ++i) {
    const Vector3 position(-19.0f + 2.0f * (i % 20), 1.0f + 1.5f * (i / 100), -9.0f + 2.0f * ((i / 20) % 5 * 2));
    engine::Collider* collider = nullptr;
    if (i % 2 == 0) {
      collider = Add<physics::SphereCollider>(world, position);
      static_cast<physics::SphereCollider*>(collider)->radius = 0.4f;
    } else {
      collider = Add<physics::BoxCollider>(world, position);
      static_cast<physics::BoxCollider*>(collider)->size = Vector3(0.8f);
    }
    collider->gameObject().AddComponent<physics::Rigidbody>();
  }
  physics::PhysicsWorld& physics = physics::PhysicsWorld::Get();
  for (int i = 0; i < 40; ++i) physics.FixedStep(engine::Time::fixedDeltaTime);
  for (auto _ : state) physics.FixedStep(engine::Time::fixedDeltaTime);
}
BENCHMARK(BM_FixedStep200Bodies50Triggers)
    ->Iterations(100)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// 2,000 static boxes (walls, crates, pillars) over 200 m × 200 m; rays from eye height in
// random directions, up to 100 m.
void BM_RaycastLevel2000StaticColliders(benchmark::State& state) {
  engine::Engine engine(Options());
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(-100.0f, 100.0f), size(0.3f, 6.0f), height(0.3f, 4.0f);
  for (int i = 0; i < 2000; ++i) {
    const Vector3 extent(size(random), height(random), size(random));
    auto* box = Add<physics::BoxCollider>(engine.world(), Vector3(across(random), extent.y * 0.5f, across(random)));
    box->size = extent;
  }
  struct Ray {
    Vector3 origin, direction;
  };
  std::vector<Ray> rays;
  std::uniform_real_distribution<float> angle(0.0f, 6.2831853f), slope(-0.3f, 0.05f);
  for (int i = 0; i < 1024; ++i) {
    const float a = angle(random);
    rays.push_back(
        Ray{Vector3(across(random), 1.7f, across(random)), Vector3(std::cos(a), slope(random), std::sin(a))});
  }
  physics::PhysicsWorld& physics = physics::PhysicsWorld::Get();
  physics.SyncTransforms();
  size_t next = 0;
  int hits = 0;
  for (auto _ : state) {
    const Ray& ray = rays[next++ % rays.size()];
    const auto hit = physics.Raycast(ray.origin, ray.direction, 100.0f);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit share"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RaycastLevel2000StaticColliders)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
