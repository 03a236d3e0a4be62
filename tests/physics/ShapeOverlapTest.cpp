/*
 * Compares the project's own overlap test with Bullet's GJK solver on random pairs of spheres,
 * boxes and capsules in random poses. The solver's distance, less both margins, gives the gap
 * whose sign is the expected answer.
 */
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "platform/physics/ShapeOverlap.h"

namespace {

// The direct tests for spheres, boxes and capsules agree with GJK on the same shapes, away from
// the boundary (within a few centimetres Bullet's rounded box corners may answer differently).
TEST(ShapeOverlap, DirectTestsAgreeWithGjk) {
  // The fixed seed gives the same samples on each run.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> size(0.05f, 2.0f), place(-3.0f, 3.0f), unit(-1.0f, 1.0f);
  enum Kind { Sphere, Box, Capsule };
  const auto shape = [&](int kind) -> std::unique_ptr<btConvexShape> {
    if (kind == Sphere) return std::make_unique<btSphereShape>(size(random));
    if (kind == Capsule) return std::make_unique<btCapsuleShape>(size(random) * 0.5f, size(random) * 2.0f);
    auto shape = std::make_unique<btBoxShape>(btVector3(size(random), size(random), size(random)));
    shape->setMargin(0.01f);
    return shape;
  };
  const auto pose = [&] {
    // The last component lies between 0.5 and 2.5, so the quaternion is never zero and can be
    // normalised.
    btQuaternion rotation(unit(random), unit(random), unit(random), unit(random) + 1.5f);
    return btTransform(rotation.normalized(), btVector3(place(random), place(random), place(random)));
  };
  int checked[2] = {0, 0};
  // The nine values cover each ordered pair: 5 gives a capsule (5 % 3) against a box (5 / 3).
  for (int kinds = 0; kinds < 9; ++kinds) {
    for (int sample = 0; sample < 5000; ++sample) {
      const auto a = shape(kinds % 3), b = shape(kinds / 3);
      const btTransform poseA = pose(), poseB = pose();
      btGjkEpaSolver2::sResults result;
      const bool separated =
          btGjkEpaSolver2::Distance(a.get(), poseA, b.get(), poseB, poseB.getOrigin() - poseA.getOrigin(), result);
      // When the solver finds no separation, -1 stands for a clear overlap.
      const float gap = separated ? result.distance - a->getMargin() - b->getMargin() : -1.0f;
      if (std::abs(gap) < 0.03f) continue;
      EXPECT_EQ(physics::ConvexShapesTouch(*a, poseA, *b, poseB), gap < 0.0f)
          << "kinds " << kinds << ", sample " << sample << ", gap " << gap;
      ++checked[gap < 0.0f];
    }
  }
  // Both answers must have come up often, or agreement would prove little.
  EXPECT_GT(checked[0], 1000);
  EXPECT_GT(checked[1], 1000);
}

}  // namespace
