#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/SceneFile.h"
#include "tests/support/TestEngine.h"

namespace menu_test {

// A headless engine on a fresh data folder with the shipped content, for the menu scenes and
// for small menu scenes built in a test. The mission counters start at 0.
class MenuTest : public ::testing::Test {
 public:
  MenuTest();

  // Adds the objects of a scene description (JSON text or a fixture file under
  // tests/fixtures/menus) to the world, then runs one frame so that every Start has run.
  void Build(const std::string& sceneJson);
  void BuildFixture(const std::string& fileName);
  // The shipped main menu, then one frame.
  void LoadMainMenu();

  engine::GameObject& Object(const std::string& path);
  template <class T>
  T& Get(const std::string& path) {
    T* component = Object(path).GetComponent<T>();
    if (!component) throw std::runtime_error("no such component at " + path);
    return *component;
  }
  bool Active(const std::string& path) { return Object(path).activeInHierarchy(); }
  std::string TextOf(const std::string& path);
  std::string Scene() { return engine->scenes().activeSceneName(); }
  std::vector<engine::PreferenceStore::Entry> Stored() { return engine->preferences().All(); }

  // A finger down and up at the centre of the widget's rect, then the frame that dispatches it.
  void Tap(const std::string& path);
  // Waits until the source at `sourcePath` is silent, taps, and returns how many sounds the
  // source started in that frame.
  int ClicksOf(const std::string& path, const std::string& sourcePath = "MenuManager");
  // Steps frames until the analytics service can record events.
  void WaitForAnalytics();
  // The parameters (name, value) of each recorded event of that name, oldest first.
  std::vector<std::vector<std::pair<std::string, std::string>>> Events(const std::string& name);

  testing_support::TestEngine engine;
};

}  // namespace menu_test
