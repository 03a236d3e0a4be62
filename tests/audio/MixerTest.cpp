/*
 * Checks mixing on clips of a few samples at rates of 4 or 8 per second, so that each output value
 * can be worked out by hand, and then checks the gains that distance and direction give a source.
 * Render returns left and right values in turn, two for each frame, and Left picks out one ear
 * where the other adds nothing. Spatial turns a source and an optional listener into a left and a
 * right gain, the same pair of values that a Voice carries into the mixer.
 */
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include "platform/audio/Spatial.h"
#include "platform/engine/AudioSource.h"
#include "tests/support/TestEngine.h"

using audio::Mixer;
using audio::Spatial;
using audio::Voice;

namespace {

std::shared_ptr<const engine::AudioClip> Clip(int rate, std::vector<float> samples) {
  return std::make_shared<const engine::AudioClip>("test", rate, std::move(samples));
}

std::vector<float> Left(const std::vector<float>& stereo) {
  std::vector<float> left;
  for (size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
  return left;
}

// The assertion leaves this helper when the sizes differ, which keeps the loop from reading past
// the shorter list. The caller carries on with its next check. The tolerance absorbs float
// rounding from gains and interpolation.
void ExpectSamples(const std::vector<float>& actual, const std::vector<float>& expected, const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << ", sample " << i;
}

}  // namespace

TEST(Mixer, AVoiceSoundsItsClipWithEachEarsGainAndVoicesAddUp) {
  const Mixer mixer(8);
  const auto clip = Clip(8, {0.1f, 0.2f, 0.3f, 0.4f});
  const Voice voice{.clip = clip, .left = 1.0f, .right = 0.5f};
  // Five frames give ten values. The second frame is 0.2 × 1 on the left and 0.2 × 0.5 = 0.1 on
  // the right, and the fifth lies past the clip's four samples.
  ExpectSamples(mixer.Render(std::vector{voice}, 5), {0.1f, 0.05f, 0.2f, 0.1f, 0.3f, 0.15f, 0.4f, 0.2f, 0, 0},
                "the clip once, then silence");

  Voice later = voice;
  // The start is in seconds, here -0.25. The second voice joins at the third frame, giving 0.3 +
  // 0.1 = 0.4 and then 0.4 + 0.2 = 0.6. Writing 2.0 avoids an integer division, which would give
  // 0.
  later.start = -2.0 / 8;  // two samples before the clip starts
  later.right = 1.0f;
  ExpectSamples(Left(mixer.Render(std::vector{voice, later}, 4)), {0.1f, 0.2f, 0.4f, 0.6f}, "two voices summed");

  // The gain comes first and the limit after it: 0.9 × 2 = 1.8 is held at 1.
  const Voice loud{.clip = Clip(8, {0.9f, -0.9f}), .left = 2.0f, .right = 0.0f};
  ExpectSamples(mixer.Render(std::vector{loud}, 2), {1.0f, 0.0f, -1.0f, 0.0f}, "held within [-1, 1]");
  EXPECT_THROW(Mixer(0), std::invalid_argument);
}

TEST(Mixer, ClipsAreResampledToTheOutputRateAndSpeedSetsTheStep) {
  const auto clip = Clip(4, {0.0f, 0.4f, 0.8f, 0.4f});
  // Each output frame advances 4 / 8 = 0.5 of a clip sample, so the second value is halfway
  // between 0 and 0.4. The last one, at position 3.5, lies between 0.4 and the silence after the
  // clip, which gives 0.2.
  ExpectSamples(Left(Mixer(8).Render(std::vector{Voice{.clip = clip}}, 8)),
                {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.6f, 0.4f, 0.2f}, "twice the rate: halfway samples between");
  // The positions are 0, 2 and 4, and 4 is already past the last sample.
  ExpectSamples(Left(Mixer(4).Render(std::vector{Voice{.clip = clip, .speed = 2.0}}, 3)), {0.0f, 0.8f, 0.0f},
                "twice the speed skips every other sample, then ends");
}

TEST(Mixer, ALoopingVoiceWrapsAroundBothWays) {
  const auto clip = Clip(4, {0.1f, 0.2f, 0.3f, 0.4f});
  const Mixer mixer(4);
  // Half a second at 4 samples a second is position 2, where the value is 0.3.
  ExpectSamples(Left(mixer.Render(std::vector{Voice{.clip = clip, .start = 0.5, .loop = true}}, 6)),
                {0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f}, "on past the end");
  // Position -1 wraps to 3. For a looping voice a negative start is therefore a place in the clip
  // and not a delay, as it is for a voice that plays once.
  ExpectSamples(Left(mixer.Render(std::vector{Voice{.clip = clip, .start = -0.25, .loop = true}}, 3)),
                {0.4f, 0.1f, 0.2f}, "from before the beginning: the end");
}

TEST(Spatial, AttenuationIsFullUpToMinDistanceAndHeldAtItsFloorFromMaxDistance) {
  struct Case {
    float distance, expected;
  };
  // The expected values are the minimum distance divided by the distance, with the distance held
  // between 2 and 50: 2 / 4 = 0.5 and 2 / 50 = 0.04. At 500 the distance still counts as 50.
  const Case cases[] = {{0.0f, 1.0f}, {2.0f, 1.0f}, {4.0f, 0.5f}, {10.0f, 0.2f}, {50.0f, 0.04f}, {500.0f, 0.04f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Spatial::Attenuation(c.distance, 2.0f, 50.0f), c.expected) << c.distance;
  // With the maximum raised to 5, a distance of 10 counts as 5, and 5 / 5 = 1.
  EXPECT_FLOAT_EQ(Spatial::Attenuation(10.0f, 5.0f, 1.0f), 1.0f) << "a max below min is min";
}

TEST(Spatial, SpatialBlendMixesDistanceAndSideWithTheSameSoundEverywhere) {
  testing_support::TestEngine engine;
  auto& source = *engine.world().CreateObject("Speaker")->AddComponent<engine::AudioSource>();
  source.volume = 0.5f;
  source.minDistance = 1.0f;
  source.maxDistance = 100.0f;
  source.transform().SetPosition({10, 0, 0});  // ten metres to the listener's right
  const audio::Listener listener{{0, 0, 0}, {1, 0, 0}};

  struct Case {
    float blend;
    float left, right;
  };
  // level = volume × (1 - blend + blend × 1/10); pan = blend × 0.8 to the right.
  const Case cases[] = {
      {0.0f, 0.5f, 0.5f},
      {1.0f, 0.05f * 0.2f, 0.05f},
      {0.5f, 0.275f * 0.6f, 0.275f},
  };
  // For a blend of 0.5 the level is 0.5 × (0.5 + 0.5 × 0.1) = 0.275 and the pan 0.4. The pan
  // lowers only the far ear, so the left gets 0.275 × 0.6 and the right keeps the full level.
  for (const Case& c : cases) {
    source.spatialBlend = c.blend;
    const audio::StereoGain gain = Spatial::Gain(source, listener);
    EXPECT_FLOAT_EQ(gain.left, c.left) << c.blend;
    EXPECT_FLOAT_EQ(gain.right, c.right) << c.blend;
  }

  source.transform().SetPosition({-0.5f, 0, 0});  // inside min distance, on the left
  source.spatialBlend = 1.0f;
  // Being close stops the fall in level but not the pan: at half a metre the far ear is still cut
  // to a fifth, so the side depends on direction and not on distance.
  const audio::StereoGain near = Spatial::Gain(source, listener);
  EXPECT_FLOAT_EQ(near.left, 0.5f);
  EXPECT_FLOAT_EQ(near.right, 0.5f * 0.2f);
  // The source still has a blend of 1 and stands to the left, yet without a listener both ears get
  // the plain volume.
  const audio::StereoGain alone = Spatial::Gain(source, std::nullopt);
  EXPECT_FLOAT_EQ(alone.left, 0.5f) << "no listener: heard as if at the listener";
  EXPECT_FLOAT_EQ(alone.right, 0.5f);
}
