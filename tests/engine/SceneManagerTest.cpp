/*
 * Loads scenes into a test engine and checks when the old scene goes, when the new one arrives and
 * what outlives the change. Two small components publish themselves through static pointers in
 * Awake, and the tests read those pointers and the Probe journal to learn which objects were
 * created or destroyed. An immediate load takes effect within the call, while a queued or
 * background load needs frames to be run before its outcome can be checked.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Instantiate.h"
#include "tests/support/Paths.h"
#include "tests/support/Probe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

using testing_support::Probe;
using testing_support::TestEngine;

namespace {

// A persistent service: the first one created survives every scene change, a later copy
// discards itself.
struct TestService : engine::Component {
  static TestService* instance;
  std::string label;
  void Awake() override {
    // A later copy must return before the lines below, or it would take over the pointer and be
    // kept across scenes as well.
    if (instance && instance != this) {
      engine::Destroy(&gameObject());
      return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
  }
  void OnDestroy() override {
    // A discarded copy is destroyed too, so the pointer is cleared only by the object it names;
    // otherwise the copy's end would lose the surviving service.
    if (instance == this) instance = nullptr;
  }
};
TestService* TestService::instance = nullptr;

struct TestSceneSingleton : engine::Component {
  static TestSceneSingleton* instance;
  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};
TestSceneSingleton* TestSceneSingleton::instance = nullptr;

// Registered during static initialisation, before any test runs, so that scene files can name
// these types and set "label".
const engine::Registration<TestService> serviceRegistration(
    "TestService", [](engine::TypeBuilder<TestService>& type) { type.Field("label", &TestService::label); });
const engine::Registration<TestSceneSingleton> singletonRegistration("TestSceneSingleton", {});

class SceneLoading : public ::testing::Test {
 protected:
  void SetUp() override { Probe::Journal().clear(); }
  TestEngine engine{FixturesDir()};
};

}  // namespace

TEST_F(SceneLoading, LoadByNameReplacesTheSceneAtTheEndOfTheFrame) {
  engine->scenes().LoadSceneNow("First", engine.world());
  EXPECT_EQ(engine->scenes().activeSceneName(), "First");
  ASSERT_NE(engine.world().FindByPath("Probe"), nullptr);
  EXPECT_EQ(Probe::CallsOf("first-probe"), (std::vector<std::string>{"Awake", "OnEnable"}));

  engine->scenes().LoadScene("Second");
  EXPECT_EQ(engine->scenes().activeSceneName(), "First");
  engine.Frames(1);
  EXPECT_EQ(engine->scenes().activeSceneName(), "Second");
  EXPECT_EQ(Probe::CallsOf("first-probe").back(), "OnDestroy");
  // No Start or Update is listed yet, because the new scene arrived when the frame's updates were
  // already over.
  EXPECT_EQ(Probe::CallsOf("second-probe"), (std::vector<std::string>{"Awake", "OnEnable"}));
}

TEST_F(SceneLoading, FirstPersistentServiceWinsAcrossTwoLoads) {
  engine->scenes().LoadSceneNow("First", engine.world());
  TestService* first = TestService::instance;
  ASSERT_NE(first, nullptr);
  // The raw pointer serves to compare identity; the handle tells whether that object is still
  // alive.
  engine::Handle<TestService> firstHandle(first);
  for (const char* scene : {"Second", "First"}) {
    engine->scenes().LoadScene(scene);
    // The scene changes at the end of the first frame; the second leaves time for a copy's
    // requested destruction before the roots are counted.
    engine.Frames(2);
    ASSERT_TRUE(firstHandle);
    EXPECT_EQ(TestService::instance, first);
    EXPECT_EQ(TestService::instance->label, "first");
    // Exactly one service object remains: the copy discarded itself.
    int services = 0;
    for (engine::GameObject* root : engine.world().Roots()) services += root->name == "Service";
    EXPECT_EQ(services, 1);
  }
}

TEST_F(SceneLoading, SceneWideInstanceIsEmptyAfterItsSceneIsReplaced) {
  engine->scenes().LoadSceneNow("First", engine.world());
  EXPECT_NE(TestSceneSingleton::instance, nullptr);
  engine->scenes().LoadScene("Second");
  engine.Frames(1);
  EXPECT_EQ(TestSceneSingleton::instance, nullptr);
}

TEST_F(SceneLoading, BackgroundLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
  engine->scenes().LoadSceneNow("First", engine.world());
  auto operation = engine->scenes().LoadSceneAsync("Second");
  // Set before any frame runs, so the load cannot activate early.
  operation->allowSceneActivation = false;
  float lastProgress = 0.0f;
  for (int frame = 0; frame < 10; ++frame) {
    engine.Frames(1);
    EXPECT_GE(operation->progress(), lastProgress);
    EXPECT_LE(operation->progress(), 0.9f);
    lastProgress = operation->progress();
  }
  EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
  EXPECT_FALSE(operation->isDone());
  EXPECT_EQ(engine->scenes().activeSceneName(), "First");

  // Allowed during a frame: the scene is replaced at the end of that same frame.
  struct Allower : engine::Component {
    std::shared_ptr<engine::AsyncOperation> operation;
    void Update() override { operation->allowSceneActivation = true; }
  };
  // The operation is assigned before the next frame, so Update finds it set. The test keeps its
  // own shared pointer, since the component goes with the old scene.
  engine.world().FindByPath("Probe")->AddComponent<Allower>()->operation = operation;
  engine.Frames(1);
  EXPECT_TRUE(operation->isDone());
  EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
  EXPECT_EQ(engine->scenes().activeSceneName(), "Second");
}

TEST_F(SceneLoading, MissingSceneIsALoadError) {
  EXPECT_THROW(engine->scenes().LoadSceneNow("Nowhere", engine.world()), engine::SceneLoadError);
  // Queuing an unknown name raises nothing here; the error comes out of the frame that performs
  // the load.
  engine->scenes().LoadScene("Nowhere");
  EXPECT_THROW(engine.Frames(1), engine::SceneLoadError);
}

// A scene file changed on disk between two loads is read afresh, even at the same length (the
// parse of an unchanged file is kept from the last load).
TEST(SceneReload, AChangedFileIsReadAfreshEvenAtTheSameLength) {
  const testing_support::TempFolder content;
  std::filesystem::create_directories(content.path() / "scenes");
  TestEngine engine{content.path()};
  for (const char* name : {"Alpha", "Bravo", "Bravo"}) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is loaded. "Alpha" and "Bravo" both have five letters, which keeps the length
    // equal.
    std::ofstream(content.path() / "scenes" / "Level.json") << R"({"objects": [{"name": ")" << name << R"("}]})";
    engine->scenes().LoadSceneNow("Level", engine.world());
    EXPECT_NE(engine.world().FindByPath(name), nullptr) << name;
  }
}
