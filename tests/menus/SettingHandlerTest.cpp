/*
 * Runs the settings controller in a small scene and checks the stored preferences against what the
 * buttons, slider and music show. Preferences that a test wants to find stored must be written
 * before Build, because Build runs the frame in which the controller applies them. After that the
 * tests call the controller or move the slider and read the result without running another frame,
 * which shows that changes are stored and applied within the call itself.
 */
#include "game/menus/SettingHandler.h"

#include "game/storage/Constants.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

// The settings' controller with its six buttons, a 1-to-10 slider and the menu music; the
// menu manager lends its click.
constexpr const char* settingsScene = R"({"objects": [
  {"id": "menu", "name": "MenuManager", "components": [
    {"type": "AudioSource", "playOnAwake": false},
    {"type": "MainMenuManager", "enabled": false, "audioSource": "menu", "buttonClickSound": "click"}]},
  {"id": "music", "name": "Music", "components": [
    {"type": "AudioSource", "clip": "menu_music", "loop": true, "playOnAwake": false}]},
  {"id": "settings", "name": "Settings", "components": [
    {"type": "SettingHandler", "soundOnButton": "soundOn", "soundOffButton": "soundOff", "musicOnButton": "musicOn",
     "musicOffButton": "musicOff", "vibrationOnButton": "vibrationOn", "vibrationOffButton": "vibrationOff",
     "slider": "slider", "gameMusicSource": "music"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "soundOn", "name": "SoundOn", "components": [{"type": "Button"}]},
    {"id": "soundOff", "name": "SoundOff", "components": [{"type": "Button"}]},
    {"id": "musicOn", "name": "MusicOn", "components": [{"type": "Button"}]},
    {"id": "musicOff", "name": "MusicOff", "components": [{"type": "Button"}]},
    {"id": "vibrationOn", "name": "VibrationOn", "components": [{"type": "Button"}]},
    {"id": "vibrationOff", "name": "VibrationOff", "components": [{"type": "Button"}]},
    {"id": "slider", "name": "Slider", "components": [{"type": "Slider", "minValue": 1, "maxValue": 10, "value": 5,
      "onValueChanged": [{"target": "settings", "method": "SensitivityController"}]}]}]}]})";

// The accessors look their object up by path on each call and throw if it is absent, so Build has
// to come first.
class SettingHandlerTest : public menu_test::MenuTest {
 public:
  SettingHandler& settings() { return Get<SettingHandler>("Settings"); }
  bool Pressable(const std::string& button) { return Get<engine::Button>("Canvas/" + button).interactable; }
  engine::AudioSource& music() { return Get<engine::AudioSource>("Music"); }
  engine::AudioSource& clicks() { return Get<engine::AudioSource>("MenuManager"); }
};

}  // namespace

// Nothing is stored beforehand, so the controller meets an empty preference store.
TEST_F(SettingHandlerTest, TheFirstStartSwitchesEverythingOnAndStoresTheSensitivity) {
  Build(settingsScene);
  EXPECT_EQ(Constants::GetSoundPref(), 1);
  EXPECT_EQ(Constants::GetMusicPref(), 1);
  EXPECT_EQ(Constants::GetVibrationPref(), 1);
  // The fallback of 0 differs from the expected 1, so a missing key cannot pass for a stored one.
  EXPECT_EQ(engine->preferences().GetInt(Constants::settingPref, 0), 1);
  EXPECT_TRUE(music().isPlaying());
  for (const char* on : {"SoundOn", "MusicOn", "VibrationOn"}) EXPECT_FALSE(Pressable(on)) << on;
  for (const char* off : {"SoundOff", "MusicOff", "VibrationOff"}) EXPECT_TRUE(Pressable(off)) << off;
  // The scene sets the slider to 5, so a 3 here can only come from the controller.
  EXPECT_EQ(Get<engine::Slider>("Canvas/Slider").value(), 3.0f);
  // HasKey tells a stored 3 from a value the getter might supply by itself.
  EXPECT_TRUE(engine->preferences().HasKey(Constants::sensitivityValue));
  EXPECT_EQ(Constants::GetSensitivityValue(), 3.0f);
  EXPECT_TRUE(clicks().oneShots().empty()) << "applying the stored settings is no button press";
}

TEST_F(SettingHandlerTest, StoredValuesAreAppliedAsTheyStand) {
  // Marks the first start as done. Without it the controller would take the path of the test
  // above, which switches everything on, and the zeros below would not survive.
  engine->preferences().SetInt(Constants::settingPref, 1);
  Constants::SetSoundPref(1);
  Constants::SetMusicPref(0);
  Constants::SetVibrationPref(0);
  // Above the slider's maximum of 10, so 25 must come back as 10 both on the slider and in the
  // store.
  Constants::SetSensitivity(25.0f);
  Build(settingsScene);
  EXPECT_FALSE(music().isPlaying());
  EXPECT_TRUE(Pressable("MusicOn"));
  EXPECT_FALSE(Pressable("MusicOff"));
  EXPECT_TRUE(Pressable("VibrationOn"));
  EXPECT_FALSE(Pressable("SoundOn"));
  EXPECT_EQ(Constants::GetMusicPref(), 0);
  // A stored sensitivity outside the slider's range is replaced by the limited one.
  EXPECT_EQ(Get<engine::Slider>("Canvas/Slider").value(), 10.0f);
  EXPECT_EQ(Constants::GetSensitivityValue(), 10.0f);
}

TEST_F(SettingHandlerTest, SwitchingSoundOffIsStoredAtOnceAndSilencesTheNextButton) {
  Build(settingsScene);
  settings().TurnSoundOff();
  EXPECT_EQ(Constants::GetSoundPref(), 0);
  // The preference is already 0 here, yet the press that turned it off is still heard.
  EXPECT_EQ(clicks().oneShots().size(), 1u) << "the off button itself still clicks";
  EXPECT_TRUE(Pressable("SoundOn"));
  EXPECT_FALSE(Pressable("SoundOff"));
  // Clears the click just counted, so that the empty list below speaks for the music button alone.
  clicks().Stop();

  settings().TurnMusicOff();
  EXPECT_TRUE(clicks().oneShots().empty());
  EXPECT_FALSE(music().isPlaying());
  settings().TurnMusicOn();
  // The music comes back although the sound preference is still 0: the two switches are
  // independent.
  EXPECT_TRUE(music().isPlaying());
  EXPECT_EQ(Constants::GetMusicPref(), 1);
}

TEST_F(SettingHandlerTest, MovingTheSliderStoresItsValueAtOnce) {
  Build(settingsScene);
  // Reaches the controller through the onValueChanged entry in the scene, which names
  // SensitivityController. The half shows that the value is not rounded to a whole step.
  Get<engine::Slider>("Canvas/Slider").SetValue(7.5f);
  EXPECT_EQ(Constants::GetSensitivityValue(), 7.5f);
}
