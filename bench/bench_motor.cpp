// The player's body, one whole headless frame of a small course (wide ground, a wall, stairs)
// with the motor on the player's kinematic capsule: standing still, walking on flat ground,
// walking into the wall at an angle (sliding along it), and walking up and down the stairs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/World.h"
#include "platform/fps/CharacterMotor.h"
#include "platform/fps/LookState.h"
#include "platform/touch/OnScreenControls.h"

namespace {

std::string Box(const char* name, float x, float y, float z, float width, float height, float depth) {
  const auto triple = [](float a, float b, float c) {
    return "[" + std::to_string(a) + ", " + std::to_string(b) + ", " + std::to_string(c) + "]";
  };
  return R"(, {"name": ")" + std::string(name) + R"(", "transform": {"position": )" + triple(x, y, z) +
         R"(}, "components": [{"type": "BoxCollider", "size": )" + triple(width, height, depth) + "}]}";
}

// The player at the origin facing +Z; a wall along X at z = 3 to the left, stairs of 0.2 m
// steps rising along +Z from z = 2 on the right, off to x = 20.
engine::Json Course() {
  std::string objects = R"({"name": "Ground", "transform": {"position": [0, -0.5, 0]},
      "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"name": "Player", "tag": "Player", "layer": 8, "components": [
      {"type": "EngineInputSource"}, {"type": "CharacterMotor"}, {"type": "PlayerVitals"},
      {"type": "CapsuleCollider"}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
     "children": [{"name": "ViewPivot", "transform": {"position": [0, 1.6, 0]},
                   "components": [{"type": "FrameworkLook"}]}]})";
  objects += Box("Wall", -10, 1.5f, 3.5f, 16, 3, 1);
  for (int i = 0; i < 6; ++i) {
    objects += Box("Step", 20, 0.1f + 0.2f * static_cast<float>(i), 12.15f + 0.3f * static_cast<float>(i), 3, 0.2f, 20);
  }
  return engine::Json::parse(R"({"objects": [)" + objects + "]}");
}

struct Walk {
  engine::Vector3 start;
  float x, y;           // the stick
  float turnSeconds;    // how often the walk turns back (0: never)
  bool turnView;        // turning back turns the view round; otherwise the stick's x flips
};

void MotorFrame(benchmark::State& state, Walk walk) {
  engine::Engine engine(engine::EngineOptions{
      .dataFolder = std::filesystem::temp_directory_path() / "fps-bench-motor", .contentFolder = FPS_CONTENT_DIR});
  engine::BuiltScene built = engine::BuildScene(Course(), "motor course", {}, {});
  engine.world().Adopt(std::move(built.objects), built.roots);
  engine.Step(1.0f / 60);
  auto* motor = engine.world().FindByPath("Player")->GetComponent<fps::CharacterMotor>();
  auto* look = engine.world().FindByPath("Player/ViewPivot")->GetComponent<fps::LookState>();
  motor->Teleport(walk.start);
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60);
  touch::OnScreenControls& controls = touch::OnScreenControls::current();
  controls.HoldAxis("Horizontal", walk.x);
  controls.HoldAxis("Vertical", walk.y);
  // Back and forth, so the course never runs out: running is faster than backing off, so the
  // way back is walked facing it.
  const int turn = walk.turnSeconds > 0.0f ? static_cast<int>(walk.turnSeconds * 60.0f) : 0;
  int frame = 0, grounded = 0;
  float side = 1.0f;
  for (auto _ : state) {
    if (turn && ++frame % turn == 0) {
      if (walk.turnView) {
        look->rotationX += 180.0f;
      } else {
        side = -side;
        controls.HoldAxis("Horizontal", walk.x * side);
      }
    }
    engine.Step(1.0f / 60);
    grounded += motor->grounded() ? 1 : 0;
  }
  controls.HoldAxis("Horizontal", 0.0f);
  controls.HoldAxis("Vertical", 0.0f);
  state.counters["grounded_share"] = static_cast<double>(grounded) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(MotorFrame, StandingStill, Walk{{0, 0, 0}, 0, 0, 0, false})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MotorFrame, WalkingOnFlatGround, Walk{{0, 0, -20}, 0, 1, 4, true})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MotorFrame, SlidingAlongAWall, Walk{{-10, 0, 0}, 0.7f, 0.7f, 2, false})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MotorFrame, UpAndDownStairs, Walk{{20, 0, 0}, 0, 1, 2, true})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
