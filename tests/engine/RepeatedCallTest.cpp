/*
 * Schedules methods of a small component by name and runs the engine for set times to see when and
 * how often they are called. The run lengths mostly end between two due times, so that frame
 * rounding cannot change the expected counts. Delays, intervals, time scale, cancelling and
 * destruction are covered.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "tests/support/TestEngine.h"

using engine::Time;
using testing_support::TestEngine;

namespace {

struct Countdown : engine::Component {
  std::vector<float> tickTimes;
  int beeps = 0;
  double startedAt = 0;
  // Stores the time since startedAt, which a test must set before it schedules Tick.
  void Tick() { tickTimes.push_back(static_cast<float>(Time::timeAsDouble() - startedAt)); }
  void Beep() { ++beeps; }
};

// Makes the two methods known by the strings that the Invoke calls use.
const engine::Registration<Countdown> registration("TestCountdown", [](engine::TypeBuilder<Countdown>& type) {
  type.Method("Tick", &Countdown::Tick).Method("Beep", &Countdown::Beep);
});

}  // namespace

TEST(RepeatedCall, RunsAtTheDelayThenEveryIntervalUntilCancelled) {
  TestEngine engine;
  auto* countdown = engine.world().CreateObject("c")->AddComponent<Countdown>();
  countdown->startedAt = Time::timeAsDouble();
  countdown->InvokeRepeating("Tick", 0.0f, 1.0f);
  engine.RunFor(3.5f);
  // Calls are due at 0, 1, 2 and 3 s; stopping at 3.5 s keeps clear of the fifth.
  ASSERT_EQ(countdown->tickTimes.size(), 4u);
  // A call may come up to one frame of 1/60 s late.
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(countdown->tickTimes[i], static_cast<float>(i), 1.0f / 60 + 1e-4f);

  countdown->CancelInvoke();
  engine.RunFor(3.0f);
  EXPECT_EQ(countdown->tickTimes.size(), 4u);
  EXPECT_FALSE(countdown->IsInvoking("Tick"));
}

TEST(RepeatedCall, StandsStillAtTimeScaleZero) {
  TestEngine engine;
  auto* countdown = engine.world().CreateObject("c")->AddComponent<Countdown>();
  countdown->InvokeRepeating("Beep", 0.5f, 0.5f);
  Time::SetTimeScale(0.0f);
  engine.RunFor(3.0f);
  EXPECT_EQ(countdown->beeps, 0);
  Time::SetTimeScale(1.0f);
  // The paused 3 s do not count towards the delay, so calls fall due at 0.5 and 1.0 s from here;
  // the extra 0.05 s leaves room for frame rounding.
  engine.RunFor(1.05f);
  EXPECT_EQ(countdown->beeps, 2);
}

TEST(RepeatedCall, CancelByNameLeavesTheOtherCalls) {
  TestEngine engine;
  auto* countdown = engine.world().CreateObject("c")->AddComponent<Countdown>();
  countdown->InvokeRepeating("Tick", 0.0f, 0.25f);
  countdown->InvokeRepeating("Beep", 0.0f, 0.25f);
  // Comes before any frame has run: even a call with zero delay has not happened yet and can still
  // be cancelled.
  countdown->CancelInvoke("Tick");
  engine.RunFor(0.9f);  // calls at 0, 0.25, 0.5 and 0.75 s
  EXPECT_TRUE(countdown->tickTimes.empty());
  EXPECT_EQ(countdown->beeps, 4);
  EXPECT_TRUE(countdown->IsInvoking("Beep"));
}

TEST(RepeatedCall, OneShotInvokeRunsOnceAndUnknownMethodIsLogged) {
  TestEngine engine;
  auto* countdown = engine.world().CreateObject("c")->AddComponent<Countdown>();
  countdown->Invoke("Beep", 0.5f);
  engine::LogCapture log;
  countdown->Invoke("NoSuchMethod", 0.0f);
  engine.RunFor(2.0f);
  // If it repeated every 0.5 s, there would be about four beeps by now.
  EXPECT_EQ(countdown->beeps, 1);
  EXPECT_TRUE(log.Contains("TestCountdown.NoSuchMethod"));
}

TEST(RepeatedCall, EndsWithItsComponent) {
  TestEngine engine;
  engine::GameObject* object = engine.world().CreateObject("c");
  auto* countdown = object->AddComponent<Countdown>();
  countdown->InvokeRepeating("Beep", 0.0f, 0.1f);
  engine.world().Destroy(object);
  engine.RunFor(1.0f);  // would touch freed memory (and fail under the sanitizers) if it ran on
  SUCCEED();
}
