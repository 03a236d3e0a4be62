#pragma once
#include <filesystem>

#include "platform/engine/Engine.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

// A headless engine on a fresh data folder, stepped frame by frame on a simulated clock.
class TestEngine {
 public:
  static constexpr float frame = 1.0f / 60.0f;

  // Scenes are read from `contentFolder`/scenes (default: the shipped content).
  explicit TestEngine(std::filesystem::path contentFolder = ContentDir());

  engine::Engine& operator*() { return engine; }
  engine::Engine* operator->() { return &engine; }
  engine::World& world() { return engine.world(); }

  void Frames(int count, float seconds = frame);
  // Steps whole frames until `seconds` of real time have passed.
  void RunFor(float seconds);

 private:
  TempFolder data;

 public:
  engine::Engine engine;
};

}  // namespace testing_support
