// The turn helpers behaviours use to face a way: the shortest signed turn, and a limited turn
// towards a direction on the level.
#include <gtest/gtest.h>

#include "platform/engine/Math.h"

namespace {

TEST(Angles, TheShortestTurnAndALimitedTurnTowardsADirection) {
  struct Turn {
    float from, to, delta;
  };
  for (const Turn& t : {Turn{10, 30, 20}, Turn{350, 10, 20}, Turn{10, 350, -20}, Turn{0, 180, 180}, Turn{0, -180, 180},
                        Turn{-720, 90, 90}}) {
    EXPECT_FLOAT_EQ(engine::DeltaAngle(t.from, t.to), t.delta) << t.from << " to " << t.to;
  }
  struct Face {
    float yaw;
    engine::Vector3 direction;
    float most, expected;
  };
  for (const Face& f : {Face{0, {1, 0, 0}, 360, 90}, Face{0, {1, 0, 0}, 30, 30}, Face{170, {0, 0, -1}, 360, 180},
                        Face{170, {-1, 0, -1}, 20, 190}, Face{45, {0, 1, 0}, 360, 45}}) {
    EXPECT_NEAR(engine::YawTowards(f.yaw, f.direction, f.most), f.expected, 1e-4f) << f.yaw;
  }
}

}  // namespace
