// What the mission components add to a headless frame of a level: 30 path-walking soldiers
// looking for the player, 10 mission objects (computers, mines, trucks, prisoners, cash), 5
// security cameras with their alarms sounding and the player's trigger volume, against the same
// level with those components taken out (the framework's path-followers, colliders and bodies
// stay). The player has not fired, so the soldiers walk on in both (an attack halts a soldier,
// which only makes a frame cheaper); the alarms' log lines go to a capture, not the terminal.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "game/missions/CameraDetectionHandler.h"
#include "game/missions/CameraHandler.h"
#include "game/missions/CashPickup.h"
#include "game/missions/ChargeAtPlayer.h"
#include "game/missions/ComputerHandler.h"
#include "game/missions/EnemyAi.h"
#include "game/missions/EnemySight.h"
#include "game/missions/MineHandler.h"
#include "game/missions/RotateObject.h"
#include "game/missions/TriggerHandler.h"
#include "game/missions/TruckHandler.h"
#include "game/storage/Constants.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/World.h"

namespace {

std::filesystem::path DataFolder() { return std::filesystem::temp_directory_path() / "fps-bench-missions"; }

std::string At(float x, float z) {
  return "{\"position\": [" + std::to_string(x) + ", 0, " + std::to_string(z) + "]}";
}

std::string Level() {
  std::string objects = R"(
    {"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"name": "Player", "tag": "Player", "layer": 8, "components": [
      {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "PlayerVitals", "invulnerable": true}, {"type": "WeaponEffects"}],
     "children": [{"prefab": "player_trigger"}]})";
  for (int i = 0; i < 30; ++i) {
    const float x = -25.0f + 10.0f * static_cast<float>(i % 6), z = -22.0f + 10.0f * static_cast<float>(i / 6);
    objects += ", {\"prefab\": \"patrol_soldier\", \"transform\": " + At(x, z) + "}";
  }
  const char* props[] = {"computer", "computer", "mine", "mine", "cargo_truck", "cargo_truck",
                         "prisoner", "prisoner", "cash_bundle", "cash_bundle"};
  for (int i = 0; i < 10; ++i) {
    objects += ", {\"prefab\": \"" + std::string(props[i]) + "\", \"transform\": " + At(-36.0f, -27.0f + 6.0f * i) + "}";
  }
  for (int i = 0; i < 5; ++i) {
    objects += ", {\"prefab\": \"security_camera\", \"transform\": {\"position\": [" + std::to_string(36.0f) + ", 3, " +
               std::to_string(-20.0f + 10.0f * i) + "], \"rotation\": [0, -90, 0]}}";
  }
  return "{\"objects\": [" + objects + "]}";
}

template <class T>
void Remove(engine::World& world) {
  for (T* component : world.FindObjectsOfType<T>()) engine::Destroy(component);
}

void LevelFrame(benchmark::State& state, bool missionComponents) {
  engine::Engine engine(engine::EngineOptions{.dataFolder = DataFolder(), .contentFolder = FPS_CONTENT_DIR});
  engine::World& world = engine.world();
  engine::BuiltScene built = engine::BuildScene(engine::Json::parse(Level()), "mission bench", {},
                                                std::filesystem::path(FPS_CONTENT_DIR) / "prefabs");
  world.Adopt(std::move(built.objects), built.roots);
  Constants::fired = false;
  engine::LogCapture log;
  if (missionComponents) {
    // Every camera's alarm sounding.
    for (CameraDetectionHandler* alarm : world.FindObjectsOfType<CameraDetectionHandler>()) alarm->OnCameraDetection();
  } else {
    Remove<EnemyAi>(world);
    Remove<EnemySight>(world);
    Remove<TriggerHandler>(world);
    Remove<MineHandler>(world);
    Remove<ComputerHandler>(world);
    Remove<TruckHandler>(world);
    Remove<CameraHandler>(world);
    Remove<CameraDetectionHandler>(world);
    Remove<CashPickup>(world);
    Remove<RotateObject>(world);
    Remove<ChargeAtPlayer>(world);
  }
  for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);
  for (auto _ : state) engine.Step(1.0f / 60);
}
BENCHMARK_CAPTURE(LevelFrame, WithMissionComponents, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelFrame, WithoutMissionComponents, false)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
