/*
 * Judges the synthesised sounds by their samples: loudness, peak, length, repeatability and the
 * step where a loop joins. Peak and Rms each reduce a clip to one number for these limits. The
 * built-in table pairs each name with a function that makes the clip, and the last test checks how
 * the library serves those names, sharing made clips and letting added ones take their place.
 */
#include "platform/engine/ClipSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/engine/AudioClipLibrary.h"
#include "tests/support/TestEngine.h"

using engine::AudioClip;
using engine::ClipSynth;

namespace {

// Takes absolute values so that a negative swing counts as much as a positive one. A clip with no
// samples gives 0.
float Peak(const AudioClip& clip) {
  float peak = 0.0f;
  for (float sample : clip.samples()) peak = std::max(peak, std::abs(sample));
  return peak;
}

float Rms(const AudioClip& clip) {
  double sum = 0.0;
  for (float sample : clip.samples()) sum += static_cast<double>(sample) * sample;
  return static_cast<float>(std::sqrt(sum / std::max<size_t>(1, clip.samples().size())));
}

bool IsMusic(const std::string& name) { return name == "menu_music" || name.starts_with("level_music_"); }

}  // namespace

TEST(ClipSynth, EveryBuiltInClipIsAudibleUnclippedAndOfASensibleLength) {
  std::set<std::string> expected = {"click",        "reload",      "grenade_throw", "explosion",
                                    "siren",        "cash_pickup", "mine_defuse",   "head_shot",
                                    "hostage",      "footstep",    "menu_music",    "level_music_desert",
                                    "level_music_city", "knife_swing", "impact_hard", "impact_metal",
                                    "impact_flesh"};
  for (const char* perGun : {"gunshot_", "reload_", "dry_fire_"}) {
    // Builds names such as "gunshot_0", up to gunCount - 1, so raising gunCount requires three
    // more clips for each new gun.
    for (int gun = 0; gun < ClipSynth::gunCount; ++gun) expected.insert(perGun + std::to_string(gun));
  }
  std::set<std::string> made;
  for (const auto& [name, make] : ClipSynth::BuiltIns()) {
    const auto clip = make();
    EXPECT_EQ(clip->name(), name);
    made.insert(name);
    EXPECT_GT(Rms(*clip), 0.01f) << name << " is silent";
    EXPECT_LT(Peak(*clip), 0.99f) << name << " is clipped";
    if (IsMusic(name)) {
      EXPECT_GE(clip->length(), 4.0f) << name;
      EXPECT_LE(clip->length(), 16.0f) << name;
    } else {
      EXPECT_GE(clip->length(), 0.03f) << name;
      EXPECT_LE(clip->length(), 2.5f) << name;
    }
  }
  // The engine's own, and whatever other parts register beside them.
  EXPECT_TRUE(std::includes(made.begin(), made.end(), expected.begin(), expected.end()));
}

TEST(ClipSynth, TheSameCallMakesTheSameSamplesAndEachGunSoundsItsOwn) {
  EXPECT_EQ(ClipSynth::Explosion()->samples(), ClipSynth::Explosion()->samples());
  // Starting b at a + 1 compares each pair once and never a gun with itself. Length stands for the
  // difference in sound, so two guns given equally long shots fail even if their samples differ.
  for (int a = 0; a < ClipSynth::gunCount; ++a) {
    for (int b = a + 1; b < ClipSynth::gunCount; ++b) {
      EXPECT_NE(ClipSynth::Gunshot(a)->length(), ClipSynth::Gunshot(b)->length()) << a << " and " << b;
    }
  }
  // gunCount is the first number past the end and -1 the last before the start, so both edges of
  // the range are covered.
  EXPECT_THROW(ClipSynth::Gunshot(ClipSynth::gunCount), std::out_of_range);
  EXPECT_THROW(ClipSynth::GunReload(-1), std::out_of_range);
  EXPECT_THROW(ClipSynth::DryFire(ClipSynth::gunCount), std::out_of_range);
}

TEST(ClipSynth, TheLevelMusicStartsAndEndsInSilenceAndTheSirenRunsOnAcrossItsSeam) {
  // With these limits the step from the last sample back to the first stays under 0.03 when the
  // music loops.
  for (const auto& clip : {ClipSynth::DesertMusic(), ClipSynth::CityMusic()}) {
    EXPECT_LT(std::abs(clip->samples().front()), 0.01f) << clip->name();
    EXPECT_LT(std::abs(clip->samples().back()), 0.02f) << clip->name();
  }
  const auto siren = ClipSynth::Siren();
  const std::vector<float>& wail = siren->samples();
  // Starts from the step between the last sample and the first, which are neighbours when the clip
  // loops. The loop below then adds every step inside the clip.
  float largestStep = std::abs(wail.front() - wail.back());
  for (size_t i = 1; i < wail.size(); ++i) largestStep = std::max(largestStep, std::abs(wail[i] - wail[i - 1]));
  EXPECT_LT(largestStep, 0.3f) << "no jump anywhere, the loop seam included";
}

TEST(ClipSynth, TheLibraryMakesEachBuiltInClipOnceWhenItIsFirstAskedFor) {
  testing_support::TestEngine engine;
  engine::AudioClipLibrary& library = engine::AudioClipLibrary::current();
  EXPECT_EQ(library.Names().size(), ClipSynth::BuiltIns().size());
  const auto siren = library.Find("siren");
  ASSERT_NE(siren, nullptr);
  EXPECT_EQ(siren->name(), "siren");
  // Compares pointers, so an equal clip made a second time would fail.
  EXPECT_EQ(library.Find("siren"), siren) << "made once, then shared";
  // "footstep" has not been asked for yet, so the added clip must win over one still to be made.
  // The rate of 100 serves as its mark, and the number of names stays the same because the name
  // was already there.
  library.Add(std::make_shared<const AudioClip>("footstep", 100, std::vector<float>(10, 0.1f)));
  EXPECT_EQ(library.Find("footstep")->sampleRate(), 100) << "an added clip replaces a built-in one";
  EXPECT_EQ(library.Names().size(), ClipSynth::BuiltIns().size());
  // An unknown name gives null and does not throw, unlike a gun number out of range above.
  EXPECT_EQ(library.Find("gunshot_9"), nullptr);
}
