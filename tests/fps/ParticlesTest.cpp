/*
 * Emits pieces into a running test engine and checks them from two sides: the count of live
 * pieces, and the renderers found under the "Particles" object in the world. The tests step time
 * by hand, so each check falls at a known age of the piece.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/fps/Particles.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Vector3;

class ParticlesTest : public ::testing::Test {
 protected:
  // Looked up afresh on each call, since the pool goes with its scene. Shown() uses the result
  // unchecked, so emit something first.
  engine::GameObject* Pool() { return engine.world().FindByPath("Particles"); }
  // The renderers that show something.
  std::vector<engine::MeshRenderer*> Shown() {
    std::vector<engine::MeshRenderer*> shown;
    for (auto* renderer : Pool()->GetComponentsInChildren<engine::MeshRenderer>()) {
      // Pooled objects outlast the pieces they drew, so being in the pool is not enough: a
      // renderer counts only with a mesh and some opacity.
      if (renderer->mesh && renderer->color.a > 0.0f) shown.push_back(renderer);
    }
    return shown;
  }

  testing_support::TestEngine engine;
};

TEST_F(ParticlesTest, APieceFliesFallsGrowsAndFadesThenIsGone) {
  fps::Particles::Piece piece;
  piece.position = Vector3(0.0f, 2.0f, 0.0f);
  piece.velocity = Vector3(3.0f, 0.0f, 0.0f);
  piece.gravity = 1.0f;
  piece.startSize = 0.2f;
  piece.endSize = 1.0f;
  piece.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
  piece.endColor = {1.0f, 0.5f, 0.0f, 0.0f};
  piece.lifetime = 1.0f;
  fps::Particles::Emit(piece);
  ASSERT_EQ(Shown().size(), 1u);
  engine::MeshRenderer* shown = Shown().front();
  EXPECT_EQ(shown->transform().position(), piece.position) << "drawn where it was emitted, at once";

  engine.RunFor(0.5f);
  const Vector3 at = shown->transform().position();
  // Half a second at 3 m/s gives x = 1.5; the fall is 0.5 * 9.81 * 0.25, about 1.23, leaving y
  // near 0.77. Steady growth would give a size of exactly 0.6 at half life, so more than that
  // shows the early growth is faster.
  EXPECT_NEAR(at.x, 1.5f, 0.05f);
  EXPECT_NEAR(at.y, 2.0f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_GT(shown->transform().localScale.x, 0.6f) << "grows fast first";
  EXPECT_NEAR(shown->color.a, 0.5f, 0.05f);

  engine.RunFor(0.6f);
  EXPECT_EQ(fps::Particles::LiveCount(), 0);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ParticlesTest, ADelayedPieceWaitsUnseenWhereItWasEmittedThenLivesItsWholeLife) {
  fps::Particles::Piece piece;
  piece.velocity = Vector3(0.0f, 1.0f, 0.0f);
  piece.delay = 0.5f;
  piece.lifetime = 1.0f;
  fps::Particles::Emit(piece);
  engine.RunFor(0.4f);
  EXPECT_TRUE(Shown().empty());
  // Now 0.6 s after the emit, 0.1 s into its life: at 1 m/s it has risen about 0.1. Had it moved
  // during the delay, it would be near 0.6.
  engine.RunFor(0.2f);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_LT(Shown().front()->transform().position().y, 0.15f) << "it moves only once its life has begun";
  // Delay and lifetime end together at 1.5 s, so the piece is still live at 1.4 s and gone at 1.6
  // s.
  engine.RunFor(0.8f);
  EXPECT_EQ(fps::Particles::LiveCount(), 1);
  engine.RunFor(0.2f);
  EXPECT_EQ(fps::Particles::LiveCount(), 0);
}

TEST_F(ParticlesTest, PiecesHoldStillWhileTheGameIsPaused) {
  fps::Particles::Emit(fps::Particles::Kind::Dust, Vector3(0.0f), Vector3(0.0f, 1.0f, 0.0f), 5);
  engine.Frames(2);
  engine::Time::SetTimeScale(0.0f);
  ASSERT_FALSE(Shown().empty());
  const Vector3 before = Shown().front()->transform().position();
  // Ten seconds of frames at time scale 0 neither move a piece nor use up its life.
  engine.RunFor(10.0f);
  EXPECT_EQ(fps::Particles::LiveCount(), 5);
  EXPECT_EQ(Shown().front()->transform().position(), before);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(ParticlesTest, AFirefightReusesThePoolAndAFullPoolMakesRoomWithItsOldestPieces) {
  // A heavier fight first grows the pool past what the one after needs.
  for (int burst = 0; burst < 5; ++burst) {
    // Each of these bursts is 120 pieces, against 40 in the later ones.
    fps::Particles::Emit(fps::Particles::Kind::Spark, Vector3(0.0f), Vector3(0.0f, 1.0f, 0.0f), 90);
    fps::Particles::Emit(fps::Particles::Kind::Dust, Vector3(0.0f), Vector3(0.0f, 1.0f, 0.0f), 30);
    engine.RunFor(0.5f);
  }
  engine.RunFor(1.5f);
  const size_t objects = engine.world().ObjectCount();
  for (int burst = 0; burst < 20; ++burst) {
    fps::Particles::Emit(fps::Particles::Kind::Spark, Vector3(0.0f), Vector3(0.0f, 1.0f, 0.0f), 30);
    fps::Particles::Emit(fps::Particles::Kind::Dust, Vector3(0.0f), Vector3(0.0f, 1.0f, 0.0f), 10);
    engine.RunFor(0.5f);
  }
  EXPECT_EQ(engine.world().ObjectCount(), objects) << "no new pieces once the pool has its size";

  // One call asking for 50 more than the capacity must stop at the capacity, in live pieces and in
  // pool objects alike.
  fps::Particles::Emit(fps::Particles::Kind::Smoke, Vector3(0.0f), Vector3(0.0f), fps::Particles::capacity + 50);
  EXPECT_EQ(fps::Particles::LiveCount(), fps::Particles::capacity);
  EXPECT_EQ(Pool()->children().size(), static_cast<size_t>(fps::Particles::capacity));
}

TEST_F(ParticlesTest, ThePiecesGoWithTheScene) {
  fps::Particles::Emit(fps::Particles::Kind::Blood, Vector3(0.0f), Vector3(1.0f, 0.0f, 0.0f), 8);
  engine.world().DestroyScene();
  engine.Frames(1);
  EXPECT_EQ(fps::Particles::LiveCount(), 0);
  // Emitting again must work after the old pool is destroyed, and a count of 8, not 16, shows that
  // nothing of the old scene is still counted.
  fps::Particles::Emit(fps::Particles::Kind::Blood, Vector3(0.0f), Vector3(1.0f, 0.0f, 0.0f), 8);
  EXPECT_EQ(fps::Particles::LiveCount(), 8);
}

}  // namespace
