#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/ui/EventSystem.h"
#include "tests/support/TestEngine.h"

namespace ui_test {

// A binding target that notes each call: "Hit", "Take <n>", "Level <x>". Registered for
// scene files as "UiRecorder".
class Recorder : public engine::Component {
 public:
  std::vector<std::string> calls;

  void Hit();
  void Take(int amount);
  void Level(float value);
};

// A headless engine with UI scenes loaded from JSON and fingers to tap them with.
class UiTest : public ::testing::Test {
 protected:
  void Load(const std::string& sceneJson);
  engine::GameObject& Object(const std::string& path);
  template <class T>
  T& Get(const std::string& path) {
    T* component = Object(path).GetComponent<T>();
    EXPECT_NE(component, nullptr) << path;
    return *component;
  }
  engine::EventSystem& events() { return engine->Service<engine::EventSystem>(); }
  // The calls noted by the recorder at "Recorder".
  std::vector<std::string>& calls() { return Get<Recorder>("Recorder").calls; }
  // Down and up at one point, dispatched within one frame.
  void Tap(engine::Vector2 point, int pointerId = 0);
  void Step() { engine.Frames(1); }

  testing_support::TestEngine engine;
};

}  // namespace ui_test
