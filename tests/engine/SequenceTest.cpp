/*
 * Starts coroutine sequences on components and checks when they run, wait, resume and end. Their
 * bodies set flags or append to a list, which the tests compare after running frames for a set
 * time. The wait tests stop just before and just after the due time, and a counting local variable
 * shows when a sequence's memory is released.
 */
#include <gtest/gtest.h>

#include "platform/engine/Instantiate.h"
#include "platform/engine/Time.h"
#include "tests/support/TestEngine.h"

using engine::NextFrame;
using engine::RealSeconds;
using engine::Seconds;
using engine::Sequence;
using engine::Time;
using testing_support::TestEngine;

namespace {

struct Waiter : engine::Component {
  bool gameWaitDone = false;
  bool realWaitDone = false;
  std::vector<std::string> order;

  // The parameter is taken by value, so the coroutine keeps its own copy for as long as it waits.
  Sequence WaitGame(float seconds) {
    co_await Seconds{seconds};
    gameWaitDone = true;
  }
  Sequence WaitReal(float seconds) {
    co_await RealSeconds{seconds};
    realWaitDone = true;
  }
  Sequence Frames() {
    order.push_back("started");
    co_await NextFrame{};
    order.push_back("resumed");
  }
  void Update() override { order.push_back("Update"); }
  void LateUpdate() override { order.push_back("LateUpdate"); }
};

// Counts its own destruction, to see that a sequence's frame is released.
struct Witness {
  int* destroyed;
  ~Witness() { ++*destroyed; }
};

struct Holder : engine::Component {
  int* destroyedLocals = nullptr;
  bool* resumed = nullptr;
  Sequence Hold() {
    // Lives in the coroutine's frame, so its destructor runs when that frame is destroyed, even if
    // the body never gets past the wait.
    Witness witness{destroyedLocals};
    co_await Seconds{0.5f};
    *resumed = true;
  }
};

}  // namespace

TEST(Sequence, RealTimeWaitRunsOnAtTimeScaleZeroAndGameTimeWaitStands) {
  TestEngine engine;
  auto* waiter = engine.world().CreateObject("w")->AddComponent<Waiter>();
  waiter->StartSequence(waiter->WaitGame(1.5f));
  waiter->StartSequence(waiter->WaitReal(1.5f));
  Time::SetTimeScale(0.0f);
  // 1.4 s and then 0.2 s more lie on either side of the 1.5 s wait.
  engine.RunFor(1.4f);
  EXPECT_FALSE(waiter->realWaitDone);
  engine.RunFor(0.2f);
  EXPECT_TRUE(waiter->realWaitDone);
  engine.RunFor(5.0f);
  EXPECT_FALSE(waiter->gameWaitDone);

  // The game-time wait starts from zero here: none of the 6.6 s spent at scale 0 counts.
  Time::SetTimeScale(1.0f);
  engine.RunFor(1.4f);
  EXPECT_FALSE(waiter->gameWaitDone);
  engine.RunFor(0.2f);
  EXPECT_TRUE(waiter->gameWaitDone);
}

TEST(Sequence, RunsAtOnceUntilItsFirstWaitAndResumesAfterUpdateOfTheNextFrame) {
  TestEngine engine;
  auto* waiter = engine.world().CreateObject("w")->AddComponent<Waiter>();
  // Gets the component's first frame out of the way, so that clearing the list leaves only what
  // follows.
  engine.Frames(1);
  waiter->order.clear();
  waiter->StartSequence(waiter->Frames());
  // No frame has run since the start, so the part before the first wait ran inside StartSequence
  // itself.
  EXPECT_EQ(waiter->order, std::vector<std::string>{"started"});
  engine.Frames(1);
  EXPECT_EQ(waiter->order, (std::vector<std::string>{"started", "Update", "resumed", "LateUpdate"}));
}

TEST(Sequence, EndsWhenItsObjectIsDestroyed) {
  TestEngine engine;
  engine::GameObject* object = engine.world().CreateObject("h");
  auto* holder = object->AddComponent<Holder>();
  int destroyedLocals = 0;
  bool resumed = false;
  holder->destroyedLocals = &destroyedLocals;
  holder->resumed = &resumed;
  holder->StartSequence(holder->Hold());
  EXPECT_EQ(engine.world().scheduler().RunningSequences(), 1u);
  engine::Destroy(object);
  // Destroy takes effect during the frame, so the sequence still holds its locals here.
  EXPECT_EQ(destroyedLocals, 0);
  engine.Frames(1);
  // The sequence's locals went with the object, and it never resumes.
  EXPECT_EQ(destroyedLocals, 1);
  EXPECT_EQ(engine.world().scheduler().RunningSequences(), 0u);
  // Runs well past the 0.5 s wait, when a surviving sequence would have set the flag.
  engine.RunFor(1.0f);
  EXPECT_FALSE(resumed);
}

TEST(Sequence, StopEndsOneSequenceAndLeavesTheOthers) {
  TestEngine engine;
  auto* waiter = engine.world().CreateObject("w")->AddComponent<Waiter>();
  const engine::SequenceId game = waiter->StartSequence(waiter->WaitGame(0.5f));
  waiter->StartSequence(waiter->WaitReal(0.5f));
  // The id names one sequence; the other belongs to the same component and still has to finish.
  waiter->StopSequence(game);
  engine.RunFor(1.0f);
  EXPECT_FALSE(waiter->gameWaitDone);
  EXPECT_TRUE(waiter->realWaitDone);
}
