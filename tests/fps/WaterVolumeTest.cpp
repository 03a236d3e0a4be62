// The water's underwater effects, seen from a camera moved below and above the surface, with the
// underwater sound's slot empty and filled by a recording double.
#include "platform/fps/WaterVolume.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/AudioLowPass.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/SceneFile.h"
#include "tests/fps/FpsScene.h"
#include "tests/support/EmptyHooks.h"

using fps::WaterVolume;

namespace {

// Water with its surface at y = 0 and a radio playing beside it.
const std::string waterScene = R"({"objects": [
  {"name": "Sky", "components": [{"type": "RenderSettings", "fogColor": "#FFFFFF", "fogDensity": 0.01}]},
  {"name": "Radio", "components": [{"type": "AudioSource", "clip": "siren", "loop": true}]},
  {"id": "water", "name": "Water", "layer": 2, "transform": {"position": [0, -1.5, 0]},
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 3, 10]},
                  {"type": "AudioSource", "clip": "underwater", "loop": true, "playOnAwake": false},
                  {"type": "WaterVolume", "underwaterAudio": "water", "tint": "tint", "fogDensity": 0.2}]},
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1, 0]}, "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "tint", "name": "Tint", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}
]})";

// Holds the water scene and short readers for what a dive changes: the sounds, the fog, the
// low-pass filter and the tint. Tests move the camera with CameraAt and then ask these readers,
// which look the components up anew on each call.
class WaterVolumeTest : public ::testing::Test {
 protected:
  WaterVolumeTest() : scene(waterScene) { scene.engine.Frames(1); }

  // Moves the camera and runs one frame, so the water has reacted by the time this returns. The
  // camera has no parent, so its local height is its height in the world, and the surface lies at
  // 0.
  void CameraAt(float y) {
    scene.Find("Main Camera")->transform.localPosition.y = y;
    scene.engine.Frames(1);
  }
  engine::AudioSource& radio() { return *scene.Get<engine::AudioSource>("Radio"); }
  engine::AudioSource& underwaterSound() { return *scene.Get<engine::AudioSource>("Water"); }
  engine::RenderSettings& sky() { return *scene.Get<engine::RenderSettings>("Sky"); }
  // The filter may not be on the camera at all, for instance before the first dive, and its
  // absence counts as not muffled.
  bool Muffled() {
    auto* muffle = scene.Get<engine::AudioLowPass>("Main Camera");
    return muffle && muffle->enabled();
  }

  testing_support::EmptyHooks<WaterVolume> none;
  fps_testing::FpsScene scene;
};

}  // namespace

TEST_F(WaterVolumeTest, UnderTheSurfaceTheSoundsAndTheLookChangeAndComeBackAbove) {
  // The radio must be playing first, or its silence under water would show nothing.
  ASSERT_TRUE(radio().isClipPlaying());
  // The box is 3 high and centred at -1.5, so its top is at 0; -0.2 is just inside the water, and
  // 0.2 later is just above it.
  CameraAt(-0.2f);
  EXPECT_TRUE(scene.Get<WaterVolume>("Water")->underwater());
  EXPECT_TRUE(underwaterSound().isClipPlaying()) << "with the slot empty the framework plays it";
  EXPECT_FALSE(radio().isPlaying()) << "the radio holds still";
  EXPECT_TRUE(Muffled());
  // 0.2 is the density set on the water, in place of the sky's 0.01.
  EXPECT_FLOAT_EQ(sky().fogDensity, 0.2f);
  EXPECT_TRUE(scene.Find("Canvas/Tint")->activeSelf());

  CameraAt(0.2f);
  EXPECT_FALSE(underwaterSound().isPlaying());
  EXPECT_TRUE(radio().isClipPlaying()) << "and plays on";
  EXPECT_FALSE(Muffled());
  // Density and colour must return to what the scene gave the sky, not to some default.
  EXPECT_FLOAT_EQ(sky().fogDensity, 0.01f);
  EXPECT_EQ(sky().fogColor, (engine::Color{1, 1, 1, 1}));
  EXPECT_FALSE(scene.Find("Canvas/Tint")->activeSelf());
}

TEST_F(WaterVolumeTest, TheUnderwaterSoundSlotIsTheFirstStepAndDecides) {
  std::vector<std::string> seen;
  // The double notes the state of the world at the moment it is called, and starts no sound. That
  // is how the test can tell both the order of the steps and who decides on the sound.
  WaterVolume::hooks().underwaterSound = [&](WaterVolume&) {
    seen.push_back(std::string("radio ") + (radio().isPlaying() ? "on" : "off") + ", fog " +
                   std::to_string(sky().fogDensity).substr(0, 4) + ", muffled " + (Muffled() ? "yes" : "no"));
  };
  CameraAt(-1.0f);
  EXPECT_EQ(seen, std::vector<std::string>{"radio on, fog 0.01, muffled no"}) << "before every other effect";
  EXPECT_FALSE(underwaterSound().isPlaying()) << "the filled slot chose silence";
  // Going deeper while already under water is still the same dive, so the slot must not be called
  // again.
  CameraAt(-2.0f);
  EXPECT_EQ(seen.size(), 1u) << "once per dive";
  // Coming up ends the dive, so the next descent calls the slot a second time.
  CameraAt(1.0f);
  CameraAt(-1.0f);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(WaterVolumeLoad, WaterWithoutATriggerBoxIsRefusedNamingTheObject) {
  testing_support::TestEngine engine;
  // Builds a scene with one object, Pond, from the given component list and returns the first
  // problem reported. If the scene loads without error it returns an empty string, in which none
  // of the expected words is found, so the checks fail.
  const auto load = [](const char* components) {
    try {
      engine::BuildScene(engine::Json::parse(std::string(R"({"objects": [{"name": "Pond", "components": )") +
                                             components + "}]}"),
                         "pond.json");
    } catch (const engine::SceneLoadError& error) {
      return error.problems().front();
    }
    return std::string();
  };
  const std::string missing = load(R"([{"type": "WaterVolume"}])");
  // The message must name both the file and the object, so that someone editing a scene can find
  // the place.
  EXPECT_NE(missing.find("pond.json"), std::string::npos) << missing;
  EXPECT_NE(missing.find("Pond"), std::string::npos) << missing;
  EXPECT_NE(missing.find("needs a BoxCollider"), std::string::npos) << missing;
  // Here the box exists but is not marked as a trigger, which must give its own message and not
  // the one for a missing box.
  EXPECT_NE(load(R"([{"type": "BoxCollider"}, {"type": "WaterVolume"}])").find("must be a trigger"), std::string::npos);
}
