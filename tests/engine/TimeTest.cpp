/*
 * Advances a headless engine by simulated time and checks the values that game code reads from the
 * static Time members. The tests expect time to start at zero and the scale at 1, so each builds
 * its own TestEngine before it reads or changes the clock.
 */
#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "tests/support/TestEngine.h"

using engine::Time;
using testing_support::TestEngine;

namespace {
struct FixedCounter : engine::Component {
  int steps = 0;
  float deltaSeen = 0;
  void FixedUpdate() override {
    ++steps;
    deltaSeen = Time::deltaTime();
  }
};
}  // namespace

TEST(Time, GameTimeFollowsRealTimeTimesTheScale) {
  TestEngine engine;
  engine.RunFor(1.0f);
  EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
  Time::SetTimeScale(0.5f);
  // One second at scale 1 plus one at 0.5 gives 1.5 s of game time over 2 s of real time.
  engine.RunFor(1.0f);
  EXPECT_NEAR(Time::time(), 1.5f, 1e-4f);
  EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-4f);
  EXPECT_NEAR(Time::deltaTime(), 0.5f / 60.0f, 1e-6f);
}

TEST(Time, FiftyFixedStepsASecondAndNoneAtTimeScaleZero) {
  TestEngine engine;
  auto* counter = engine.world().CreateObject("c")->AddComponent<FixedCounter>();
  engine.RunFor(1.0f);
  EXPECT_EQ(counter->steps, 50);
  EXPECT_FLOAT_EQ(counter->deltaSeen, Time::fixedDeltaTime);

  Time::SetTimeScale(0.0f);
  engine.RunFor(1.0f);
  EXPECT_EQ(counter->steps, 50);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
}

TEST(Time, AHitchAdvancesGameTimeByTheMaximumOnly) {
  TestEngine engine;
  // One single frame of 5 s: game time is capped, real time is not.
  engine.Frames(1, 5.0f);
  EXPECT_NEAR(Time::time(), Time::maximumDeltaTime, 1e-5f);
  EXPECT_NEAR(Time::unscaledTime(), 5.0f, 1e-5f);
}

TEST(Time, SmoothDeltaTimeFollowsTheFrameTime) {
  TestEngine engine;
  engine.Frames(30, 1.0f / 30);
  engine.Frames(1, 1.0f / 10);
  EXPECT_GT(Time::smoothDeltaTime(), 1.0f / 30);
  EXPECT_LT(Time::smoothDeltaTime(), 1.0f / 10);
}
