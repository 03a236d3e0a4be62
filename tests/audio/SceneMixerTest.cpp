#include "platform/audio/SceneMixer.h"

#include <gtest/gtest.h>

#include "platform/engine/AudioLowPass.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "tests/support/TestEngine.h"

using audio::SceneMixer;
using testing_support::TestEngine;

namespace {

// 6000 samples a second: a 1/60 s frame is exactly 100 of them.
constexpr int rate = 6000;
constexpr size_t perFrame = 100;

// A source whose clip is a ramp of 0.46 s (not a whole number of frames), so that a sample's
// value tells where in the clip it is.
class SceneMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<float> ramp(static_cast<size_t>(0.46 * rate));
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / rate;
    clip = std::make_shared<const engine::AudioClip>("ramp", rate, std::move(ramp));
    source = engine.world().CreateObject("Speaker")->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
  }

  // One frame of the game, then its sound: the left ear.
  std::vector<float> Frame() {
    engine.Frames(1);
    const std::vector<float> stereo = mixer.MixFrame(engine.world(), TestEngine::frame);
    std::vector<float> left;
    for (size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
    return left;
  }

  static float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
  }

  TestEngine engine;
  SceneMixer mixer{rate};
  std::shared_ptr<const engine::AudioClip> clip;
  engine::AudioSource* source = nullptr;
};

}  // namespace

TEST_F(SceneMixerTest, EachFrameSoundsTheStretchOfTheClipTheSourceMovedThrough) {
  source->Play();
  // Every frame carries on where the last left off: the clip, sample after sample.
  std::vector<float> heard;
  for (int frame = 0; frame < 4; ++frame) {
    const std::vector<float> sound = Frame();
    ASSERT_EQ(sound.size(), perFrame);
    heard.insert(heard.end(), sound.begin(), sound.end());
  }
  for (size_t i = 0; i < heard.size(); ++i) ASSERT_NEAR(heard[i], clip->samples()[i], 2e-4f) << i;
}

TEST_F(SceneMixerTest, ASoundStartedDuringAFrameIsHeardFromTheNextOne) {
  source->loop = true;  // a loop must not sound its end before it has begun
  engine.Frames(1);
  source->Play();  // as a button's binding or an Update would, after the sources moved on
  EXPECT_TRUE(SceneMixer::Voices(engine.world(), TestEngine::frame).empty()) << "nothing in the frame it started in";
  const std::vector<float> next = Frame();
  EXPECT_NEAR(next.front(), 0.0f, 1e-6f) << "then from its beginning";
  EXPECT_NEAR(next.back(), clip->samples()[perFrame - 1], 2e-4f);
}

TEST_F(SceneMixerTest, PausedOrMutedSourcesAreSilentAndVolumeScales) {
  source->Play();
  Frame();
  const std::vector<float> full = Frame();
  source->Pause();
  EXPECT_EQ(Peak(Frame()), 0.0f) << "paused";
  source->UnPause();
  source->volume = 0.5f;
  const std::vector<float> half = Frame();
  EXPECT_NEAR(Peak(half), 0.5f * clip->samples()[3 * perFrame - 1], 2e-4f) << "resumes where it was, at half volume";
  EXPECT_GT(Peak(full), 0.0f);
  source->mute = true;
  EXPECT_EQ(Peak(Frame()), 0.0f) << "muted";
}

TEST_F(SceneMixerTest, ALoopWrapsAndOneShotsSoundBesideTheClip) {
  source->loop = true;
  source->Play();
  engine.Frames(27);  // 0.45 s in
  const std::vector<float> wrapped = Frame();  // 0.45 s to 0.4667 s, past the end at 0.46 s
  ASSERT_EQ(wrapped.size(), perFrame);
  EXPECT_NEAR(wrapped.front(), 0.45f, 1e-3f) << "the end of the clip";
  EXPECT_NEAR(wrapped.back(), 0.0065f, 1e-3f) << "then its beginning again";

  source->Stop();
  const auto shot = std::make_shared<const engine::AudioClip>("tone", rate, std::vector<float>(rate, 0.25f));
  source->PlayOneShot(shot, 0.5f);
  source->PlayOneShot(shot);
  Frame();
  const std::vector<float> both = Frame();
  EXPECT_NEAR(both[perFrame / 2], 0.25f * 1.5f, 1e-5f) << "both shots, each at its volume";
}

TEST_F(SceneMixerTest, DistanceCountsForASpatialSourceOnlyAndFramesCarryTheirFractions) {
  engine::GameObject& camera = *engine.world().CreateObject("Camera");
  camera.tag = "MainCamera";
  const auto heardAt = [&](float distance, float blend) {
    source->transform().SetPosition({0, 0, distance});
    source->spatialBlend = blend;
    return SceneMixer::Voices(engine.world(), TestEngine::frame).front().left;
  };
  source->minDistance = 2.0f;
  source->maxDistance = 40.0f;
  source->loop = true;
  source->Play();
  engine.Frames(1);
  EXPECT_FLOAT_EQ(heardAt(1.0f, 1.0f), 1.0f) << "inside min distance: full";
  EXPECT_FLOAT_EQ(heardAt(2.0f, 1.0f), 1.0f) << "at min distance: full";
  EXPECT_FLOAT_EQ(heardAt(40.0f, 1.0f), 0.05f) << "at max distance: the floor";
  EXPECT_FLOAT_EQ(heardAt(40.0f, 0.0f), 1.0f) << "spatialBlend 0 ignores distance";
}

TEST_F(SceneMixerTest, FramesOfUnevenLengthJoinWithoutAStepAndAStretchSlowsTheFrameDown) {
  SceneMixer uneven(1000);  // 16 2/3 output frames a game frame
  source->Play();
  std::vector<float> heard;
  for (int frame = 0; frame < 6; ++frame) {
    engine.Frames(1);
    const std::vector<float> sound = uneven.MixFrame(engine.world(), TestEngine::frame);
    for (size_t i = 0; i < sound.size(); i += 2) heard.push_back(sound[i]);
  }
  ASSERT_EQ(heard.size(), 100u) << "the fractions carried over";
  // Output frame n sounds the clip n milliseconds in, across every frame boundary.
  for (size_t n = 0; n < heard.size(); ++n) ASSERT_NEAR(heard[n], n / 1000.0f, 2e-4f) << n;

  engine.Frames(1);
  const std::vector<float> stretched = mixer.MixFrame(engine.world(), TestEngine::frame, 1.01f);
  ASSERT_EQ(stretched.size() / 2, perFrame + 1);
  EXPECT_NEAR(stretched[2 * perFrame], source->time() - 1.0f / 1.01f / rate, 2e-4f) << "the same stretch of clip";
  EXPECT_EQ(mixer.MixFrame(engine.world(), 2.0f).size() / 2, 600u) << "a long hitch sounds only its last part";
}

TEST_F(SceneMixerTest, ALowPassOnTheListenerMufflesTheWholeMix) {
  // A buzz at half the output rate, the highest it can carry.
  std::vector<float> buzz(rate);
  for (size_t i = 0; i < buzz.size(); ++i) buzz[i] = i % 2 == 0 ? 0.5f : -0.5f;
  source->clip = std::make_shared<const engine::AudioClip>("buzz", rate, std::move(buzz));
  source->loop = true;
  source->Play();
  engine::GameObject* listener = engine.world().CreateObject("Main Camera");
  listener->tag = "MainCamera";
  auto* muffle = listener->AddComponent<engine::AudioLowPass>();
  muffle->cutoffFrequency = 200.0f;
  muffle->SetEnabled(false);
  Frame();
  EXPECT_NEAR(Peak(Frame()), 0.5f, 0.01f) << "a filter switched off changes nothing";
  muffle->SetEnabled(true);
  Frame();
  EXPECT_LT(Peak(Frame()), 0.15f) << "muffled";
}
