/*
 * Has an engine system and a component write to one journal, then compares the order of entries
 * with the order a frame promises. Destruction asked for between frames shows up at the end of the
 * next one.
 */
#include <gtest/gtest.h>

#include "platform/engine/Instantiate.h"
#include "tests/support/TestEngine.h"

using testing_support::TestEngine;

namespace {

// Shared by the system and the component, since the order between the two is what matters.
std::vector<std::string> journal;

struct Recorder : engine::FrameSystem {
  void BeginFrame() override { journal.push_back("input"); }
  void FixedStep(float) override { journal.push_back("physics"); }
  void Render() override { journal.push_back("render"); }
};

struct Actor : engine::Component {
  engine::Sequence EveryFrame() {
    for (;;) {
      co_await engine::NextFrame{};
      journal.push_back("sequence");
    }
  }
  void Start() override { StartSequence(EveryFrame()); }
  void FixedUpdate() override { journal.push_back("FixedUpdate"); }
  void Update() override { journal.push_back("Update"); }
  void LateUpdate() override { journal.push_back("LateUpdate"); }
  void OnDestroy() override { journal.push_back("destroyed"); }
};

}  // namespace

TEST(FrameOrder, OneFrameRunsItsPointsInOrder) {
  TestEngine engine;
  Recorder recorder;
  engine->AddSystem(&recorder);
  engine::GameObject* actor = engine.world().CreateObject("actor");
  actor->AddComponent<Actor>();
  engine.Frames(1);
  // The first frame ran Start and brought the sequence to its wait; its entries are dropped.
  journal.clear();

  // A 40 ms frame holds two fixed steps.
  engine.Frames(1, 0.04f);
  engine::Destroy(actor);
  EXPECT_EQ(journal, (std::vector<std::string>{"input", "FixedUpdate", "physics", "FixedUpdate", "physics", "Update",
                                               "sequence", "LateUpdate", "render"}));
  journal.clear();
  // One millisecond is too short to bring on another fixed step.
  engine.Frames(1, 0.001f);
  EXPECT_EQ(journal, (std::vector<std::string>{"input", "Update", "sequence", "LateUpdate", "render", "destroyed"}));
  // The engine holds a plain pointer, and the recorder is destroyed before the engine.
  engine->RemoveSystem(&recorder);
}
