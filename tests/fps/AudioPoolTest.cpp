/*
 * Checks the pooled one-shot sounds: each test plays clips through the static pool on its own
 * engine and then reads back the pool's list of sources. One test covers the settings a source
 * gets, the other how the list grows, is reused and stops at its capacity. The counts are exact,
 * so a test relies on starting with an empty pool.
 */
#include <gtest/gtest.h>

#include "platform/engine/AudioClipLibrary.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/fps/AudioPool.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Vector3;

class AudioPoolTest : public ::testing::Test {
 protected:
  std::shared_ptr<const engine::AudioClip> Clip(const char* name) const {
    return engine::AudioClipLibrary::current().Find(name);
  }
  testing_support::TestEngine engine;
};

TEST_F(AudioPoolTest, AOneShotPlaysAtItsPlaceFullyPositional) {
  fps::AudioPool::PlayClipAt(Clip("cash_pickup"), Vector3(3.0f, 1.0f, -2.0f));
  ASSERT_EQ(fps::AudioPool::Sources().size(), 1u);
  const engine::AudioSource& source = *fps::AudioPool::Sources().front();
  EXPECT_TRUE(source.isClipPlaying());
  EXPECT_EQ(source.clip, Clip("cash_pickup"));
  EXPECT_EQ(source.transform().position(), Vector3(3.0f, 1.0f, -2.0f));
  EXPECT_FLOAT_EQ(source.volume, 1.0f);
  EXPECT_FLOAT_EQ(source.spatialBlend, 1.0f);
  EXPECT_FLOAT_EQ(source.pitch, 1.0f);
  EXPECT_FLOAT_EQ(source.minDistance, 1.0f);
  EXPECT_FLOAT_EQ(source.maxDistance, 500.0f);
  EXPECT_FALSE(source.loop);
}

TEST_F(AudioPoolTest, SoundsAtOnceTakeSourcesOfTheirOwnAndFinishedOnesAreReused) {
  fps::AudioPool::PlayClipAt(Clip("mine_defuse"), Vector3(0.0f));
  fps::AudioPool::PlayClipAt(Clip("cash_pickup"), Vector3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(fps::AudioPool::Sources().size(), 2u);
  // Running 0.1 s past the end of mine_defuse frees its source, so the third sound must fit into
  // the two that exist.
  engine.RunFor(Clip("mine_defuse")->length() + 0.1f);
  fps::AudioPool::PlayClipAt(Clip("cash_pickup"), Vector3(2.0f, 0.0f, 0.0f));
  EXPECT_EQ(fps::AudioPool::Sources().size(), 2u);
  fps::AudioPool::PlayClipAt(nullptr, Vector3(0.0f));
  EXPECT_EQ(fps::AudioPool::Sources().size(), 2u) << "no clip, no sound";

  // No frame runs inside the loop, so no explosion can finish; the calls beyond capacity must be
  // absorbed without a new source.
  for (int i = 0; i < fps::AudioPool::capacity + 5; ++i) fps::AudioPool::PlayClipAt(Clip("explosion"), Vector3(0.0f));
  EXPECT_EQ(fps::AudioPool::Sources().size(), static_cast<size_t>(fps::AudioPool::capacity));
}

}  // namespace
