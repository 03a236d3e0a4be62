/*
 * Plays audio sources on the simulated engine and checks their position, playing flag and
 * one-shots as frames go by; nothing here listens to sound. The fixture's source holds a silent
 * clip and is started by hand, while other tests load sources from scene data to cover start on
 * enable, button calls and clip names. Playback runs on real time, so the time scale doesn't touch
 * it. The last tests look at the synthesised samples themselves, without an engine.
 */
#include "platform/engine/AudioSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/AudioClipLibrary.h"
#include "platform/engine/ClipSynth.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/EventSystem.h"
#include "tests/support/TestEngine.h"

using engine::AudioSource;
using testing_support::TestEngine;

namespace {

// Positions are sums of many float frame steps, so they are compared to within a millisecond.
constexpr float tolerance = 1e-3f;

// A source with a silent clip of exactly one second, started by hand.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = engine.world().CreateObject("Speaker")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    // 100 samples at a rate of 100 per second put the end at time 1.0, which the sums in the tests
    // below rely on.
    source->clip = std::make_shared<const engine::AudioClip>("second", 100, std::vector<float>(100, 0.0f));
  }

  engine::BuiltScene Build(const engine::Json& scene) { return engine::BuildScene(scene, "audio test"); }
  void Load(const engine::Json& scene) {
    engine::BuiltScene built = Build(scene);
    engine.world().Adopt(std::move(built.objects), built.roots);
  }

  TestEngine engine;
  AudioSource* source = nullptr;
};

// The largest distance from silence in either direction; a clip without samples gives 0.
float Peak(const engine::AudioClip& clip) {
  float peak = 0.0f;
  for (float sample : clip.samples()) peak = std::max(peak, std::abs(sample));
  return peak;
}

}  // namespace

TEST_F(AudioSourceTest, PlaysOnRealTimeAndStopsByItselfAtTheEnd) {
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  engine.RunFor(0.5f);
  EXPECT_NEAR(source->time(), 0.5f, tolerance);
  // 0.5 + 0.6 = 1.1 seconds passes the clip's end. The position then goes back to 0 instead of
  // resting at 1.
  engine.RunFor(0.6f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, GoesOnWhileTheGameIsPausedAtTimeScaleZero) {
  // Set before Play, so game time is still 0 at the end while the source has moved on by half a
  // second.
  engine::Time::SetTimeScale(0.0f);
  source->Play();
  engine.RunFor(0.5f);
  EXPECT_EQ(engine::Time::time(), 0.0f);
  EXPECT_NEAR(source->time(), 0.5f, tolerance);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceUnPauseGoesOnStopEnds) {
  source->Play();
  engine.RunFor(0.25f);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // The half second spent paused must not count: 0.25 before it and 0.25 after it make 0.5.
  engine.RunFor(0.5f);
  EXPECT_NEAR(source->time(), 0.25f, tolerance);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  engine.RunFor(0.25f);
  EXPECT_NEAR(source->time(), 0.5f, tolerance);

  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  // Stop drops the place that Pause would have kept, so UnPause finds nothing to go on with.
  source->UnPause();
  engine.RunFor(0.25f);
  EXPECT_FALSE(source->isPlaying()) << "nothing to resume after Stop";
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAroundAndPitchSetsTheSpeed) {
  source->loop = true;
  source->Play();
  // 1.25 seconds into a one-second loop is 0.25 of the second round.
  engine.RunFor(1.25f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25f, tolerance);
  // A pitch changed while playing counts from the present place: 0.25 + 0.25 × 2 = 0.75.
  source->pitch = 2.0f;
  engine.RunFor(0.25f);
  EXPECT_NEAR(source->time(), 0.75f, tolerance);
}

TEST_F(AudioSourceTest, OneShotsPlayToTheirEndBesideTheClip) {
  const auto click = engine::AudioClipLibrary::current().Find("click");
  source->Play();
  source->PlayOneShot(click, 0.5f);
  // The same clip twice at once: each call adds its own entry with its own volume, and neither
  // replaces the other or the main clip.
  source->PlayOneShot(click);
  ASSERT_EQ(source->oneShots().size(), 2u);
  EXPECT_EQ(source->oneShots()[0].volumeScale, 0.5f);
  // A little past the click's end, yet well inside the one-second clip, so the one-shots are gone
  // while the clip still plays.
  engine.RunFor(click->length() + 0.05f);
  EXPECT_TRUE(source->oneShots().empty());
  EXPECT_NEAR(source->time(), click->length() + 0.05f, 0.02f) << "the clip went on meanwhile";

  // With the main clip stopped, the playing flag depends on the one-shot alone.
  source->Stop();
  source->PlayOneShot(click);
  EXPECT_TRUE(source->isPlaying()) << "a one-shot alone is playing too";
  // Long enough for the click, which the synthesiser test holds under 0.1 seconds.
  engine.RunFor(0.1f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithEveryEnableAndDisablingStops) {
  // The scene leaves playOnAwake out, so this also covers its default.
  Load({{"objects",
         {{{"name", "Music"},
           {"components", {{{"type", "AudioSource"}, {"clip", "menu_music"}, {"loop", true}, {"volume", 0.6}}}}}}}});
  auto& music = *engine.world().FindByPath("Music")->GetComponent<AudioSource>();
  EXPECT_EQ(music.clip->name(), "menu_music");
  EXPECT_EQ(music.volume, 0.6f);
  EXPECT_TRUE(music.isPlaying());
  // Compares pointers: the copy shares the clip object and doesn't duplicate the samples.
  EXPECT_EQ(engine::Instantiate(music.gameObject())->GetComponent<AudioSource>()->clip, music.clip)
      << "a copy names the same clip";
  // Moves the position off zero, so that the 0 after enabling again proves a fresh start and not a
  // resume.
  engine.RunFor(0.5f);
  music.gameObject().SetActive(false);
  EXPECT_FALSE(music.isPlaying());
  music.gameObject().SetActive(true);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(music.time(), 0.0f);
}

TEST_F(AudioSourceTest, AButtonPlaysItAndItCountsFromTheNextFrame) {
  Load(engine::Json::parse(R"({"objects": [
    {"id": "jingle", "name": "Jingle", "components": [
      {"type": "AudioSource", "clip": "click", "playOnAwake": false}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Sound", "components": [{"type": "Image"},
        {"type": "Button", "onClick": [{"target": "jingle", "method": "Play"}]}]}]}]})"));
  auto& jingle = *engine.world().FindByPath("Jingle")->GetComponent<AudioSource>();
  auto& events = engine->Service<engine::EventSystem>();
  // Press and release are both queued before the frame, which then sees a whole click. The point
  // has to lie on the button, which the scene gives no position of its own.
  events.PointerDown(0, {640, 360});
  events.PointerUp(0, {640, 360});
  engine.Frames(1);
  EXPECT_TRUE(jingle.isPlaying());
  EXPECT_EQ(jingle.time(), 0.0f) << "the frame it started in is not played already";
  engine.Frames(1);
  // The count begins one frame after the start, so exactly one frame's length has been played.
  EXPECT_NEAR(jingle.time(), TestEngine::frame, 1e-6f);
}

TEST_F(AudioSourceTest, PlayWithoutAClipIsLoggedAndPlaysNothing) {
  engine::LogCapture log;
  source->clip = nullptr;
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Contains("AudioSource on \"Speaker\": Play without a clip")) << log.Lines().size();
}

TEST_F(AudioSourceTest, AClipFieldNamesALibraryClip) {
  // Caught by hand because the wording matters: it must name the object, the component, the field
  // and the clips that exist.
  try {
    Build({{"objects", {{{"name", "Alarm"}, {"components", {{{"type", "AudioSource"}, {"clip", "sirene"}}}}}}}});
    ADD_FAILURE() << "accepted";
  } catch (const engine::SceneLoadError& error) {
    const std::string message = error.what();
    // The known names in order, whatever clips there are.
    EXPECT_NE(message.find("object \"Alarm\", component AudioSource, field \"clip\": no audio clip named \"sirene\" "
                           "(known: cash_pickup, click, "),
              std::string::npos)
        << message;
    // The misspelt name stands after a quotation mark, so a match after a comma and a blank can
    // come from the list of known names alone.
    EXPECT_NE(message.find(", siren"), std::string::npos) << message;
  }
  // Null is a valid value meaning no clip, unlike an unknown name.
  auto built =
      Build({{"objects", {{{"name", "Quiet"}, {"components", {{{"type", "AudioSource"}, {"clip", nullptr}}}}}}}});
  EXPECT_EQ(built.roots[0]->GetComponent<AudioSource>()->clip, nullptr);
}

TEST(ClipSynth, TheClickIsShortAndSoftAndTheMusicLoopsWithoutAJump) {
  const auto click = engine::ClipSynth::Click();
  EXPECT_EQ(click->name(), "click");
  EXPECT_LT(click->length(), 0.1f);
  EXPECT_GT(Peak(*click), 0.05f);
  EXPECT_LE(Peak(*click), 0.5f);

  const auto music = engine::ClipSynth::MenuMusic();
  EXPECT_EQ(music->name(), "menu_music");
  // Bounds on the length keep the loop from being too short to be music or needlessly long to
  // synthesise.
  EXPECT_GE(music->length(), 2.0f);
  EXPECT_LE(music->length(), 10.0f);
  EXPECT_GT(Peak(*music), 0.1f);
  EXPECT_LT(Peak(*music), 1.0f) << "no clipping";
  // Both ends at silence, so the loop point does not click.
  EXPECT_LT(std::abs(music->samples().front()), 0.01f);
  EXPECT_LT(std::abs(music->samples().back()), 0.01f);
  // Never more than a small step from one sample to the next, loop seam included.
  float largestStep = std::abs(music->samples().front() - music->samples().back());
  // The seam's step is the starting value, and the loop adds the step from each sample to its
  // predecessor, beginning with the second.
  for (size_t i = 1; i < music->samples().size(); ++i) {
    largestStep = std::max(largestStep, std::abs(music->samples()[i] - music->samples()[i - 1]));
  }
  EXPECT_LT(largestStep, 0.2f);
}

// A clip's length in seconds is its sample count divided by the rate, so a rate of zero can't be
// used.
TEST(AudioClip, RefusesASampleRateThatIsNotPositive) {
  EXPECT_THROW(engine::AudioClip("broken", 0, {}), std::invalid_argument);
}
