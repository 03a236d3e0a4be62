// A firefight, headless: 30 riflemen fighting the player (seeing, hearing, pathing round each
// other and the cover, shooting) and 20 route walkers on the spline path-follower, in a yard of
// crates and low walls. One iteration is one whole frame of the engine.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneFile.h"
#include "platform/fps/Noise.h"
#include "platform/fps/NpcBrain.h"
#include "platform/fps/PlayerVitals.h"

namespace {

// Writes a JSON array with six decimals for each number: Triple(1.5, 0, -2) gives "[1.500000,
// 0.000000, -2.000000]".
std::string Triple(float x, float y, float z) {
  return "[" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + "]";
}

// Builds the scene as JSON text. The first block has no leading comma and each later object starts
// with one, so pieces can be appended in any number. The id "player" is what the riflemen's
// `target` refers to.
std::string Yard() {
  std::string objects = R"(
    {"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
    {"name": "Navigation", "components": [{"type": "NavMeshSurface"}]},
    {"id": "player", "name": "Player", "tag": "Player", "layer": 8, "components": [
      {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
      {"type": "PlayerVitals"}]})";
  // Cover in two rings round the player: crates near, low walls farther out.
  for (int i = 0; i < 12; ++i) {
    // 0.5236 rad is 30 degrees, so twelve pieces close the circle. Even i gives a wall at 16 m and
    // odd i a crate at 9 m. The yaw is the same angle in degrees (57.3 per radian), which sets a
    // wall's 4 m side across the line to the player.
    const float a = static_cast<float>(i) * 0.5236f;
    const float r = i % 2 ? 9.0f : 16.0f;
    const std::string size = i % 2 ? "[1.2, 1.2, 1.2]" : "[4, 1.1, 0.6]";
    objects += R"(, {"name": "Cover", "transform": {"position": )" + Triple(std::sin(a) * r, 0.55f, std::cos(a) * r) +
               R"(, "rotation": )" + Triple(0, a * 57.3f, 0) + R"(}, "components": [{"type": "BoxCollider", "size": )" +
               size + "}]}";
  }
  for (int i = 0; i < 30; ++i) {
    // Steps of 12 degrees spread thirty men round the circle, at 24, 27 and 30 m in turn. Adding
    // 180 turns them to face the centre: i = 1 stands at 27 m with a yaw of 192.
    const float a = static_cast<float>(i) * 0.2094f;
    const float r = 24.0f + static_cast<float>(i % 3) * 3.0f;
    objects += R"(, {"prefab": "rifleman", "name": "Rifleman", "transform": {"position": )" +
               Triple(std::sin(a) * r, 0, std::cos(a) * r) + R"(, "rotation": )" + Triple(0, a * 57.3f + 180.0f, 0) +
               R"(}, "overrides": {"soldier": {"NpcBrain": {"target": "player"}}}})";
  }
  for (int i = 0; i < 20; ++i) {
    // Four rows of five routes, 4 m apart. Each is a triangle with 3 m legs, so neighbours keep a
    // metre between them; i = 7 starts at x = -32, z = -36.
    const float x = -40.0f + static_cast<float>(i % 5) * 4.0f, z = -40.0f + static_cast<float>(i / 5) * 4.0f;
    const std::string id = "route" + std::to_string(i);
    objects += R"(, {"id": ")" + id + R"(a", "name": "W", "transform": {"position": )" + Triple(x, 0, z) + R"(}},
      {"id": ")" +
               id + R"(b", "name": "W", "transform": {"position": )" + Triple(x + 3, 0, z) + R"(}},
      {"id": ")" +
               id + R"(c", "name": "W", "transform": {"position": )" + Triple(x + 3, 0, z + 3) + R"(}},
      {"name": "Walker", "layer": 13, "components": [{"type": "Animator", "states": ["Walk"]},
        {"type": "PathFollower", "waypoints": [")" +
               id + R"(a", ")" + id + R"(b", ")" + id + R"(c"],
         "closed": true, "loop": true, "speed": 1.5}]})";
  }
  return R"({"objects": [)" + objects + "]}";
}

void Firefight(benchmark::State& state) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "fps-bench-soldiers";
  engine::Engine engine(engine::EngineOptions{.dataFolder = data, .contentFolder = FPS_CONTENT_DIR});
  engine::BuiltScene built = engine::BuildScene(engine::Json::parse(Yard()), "firefight", {},
                                                std::filesystem::path(FPS_CONTENT_DIR) / "prefabs");
  engine.world().Adopt(std::move(built.objects), built.roots);
  // Rounds that reach the player are counted, and the player lives on.
  long long hits = 0;
  // The hook is shared by all players and captures a local by reference, so it must be cleared
  // before this function returns.
  fps::PlayerVitals::hooks().damaged = [&hits](fps::PlayerVitals& vitals) {
    ++hits;
    vitals.hitPoints = vitals.maximumHitPoints;
  };
  engine.Step(1.0f / 60);
  // The player's shot: every rifleman is in the fight from here on.
  fps::Noise::Emit({fps::Noise::Kind::Shot, {0, 0, 0}, 80.0f, nullptr});
  // Three simulated seconds let the fight develop before timing; the hits they bring are then
  // dropped.
  for (int i = 0; i < 180; ++i) engine.Step(1.0f / 60);
  hits = 0;
  for (auto _ : state) engine.Step(1.0f / 60);
  fps::PlayerVitals::hooks().damaged = nullptr;
  // Per simulated second, not wall-clock: 600 frames are 10 s, so 50 hits give 5.
  state.counters["hits/s"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) / 60.0);
  int fighting = 0;
  for (const fps::NpcBrain* brain : engine.world().FindObjectsOfType<fps::NpcBrain>()) {
    // Adds one for each brain in either mode, as they stand after the last frame.
    fighting += brain->mode() == fps::NpcBrain::Mode::Attack || brain->mode() == fps::NpcBrain::Mode::Cover;
  }
  state.counters["fighting"] = fighting;
}
BENCHMARK(Firefight)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
