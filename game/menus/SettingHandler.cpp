/*
 * Keeps three on/off switches and a sensitivity value in the stored preferences, with the panel's
 * buttons and the music in step with them. The start reads the stored values and passes them
 * through the same Apply methods the button handlers use, so storing, button states and music
 * playback are each handled in one place.
 */
#include "game/menus/SettingHandler.h"

#include "game/menus/MainMenuManager.h"
#include "game/storage/Constants.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/PreferenceStore.h"

namespace {

const engine::Registration<SettingHandler> registration(
    "SettingHandler", [](engine::TypeBuilder<SettingHandler>& type) {
      type.Field("soundOnButton", &SettingHandler::soundOnButton)
          .Field("soundOffButton", &SettingHandler::soundOffButton)
          .Field("musicOnButton", &SettingHandler::musicOnButton)
          .Field("musicOffButton", &SettingHandler::musicOffButton)
          .Field("vibrationOnButton", &SettingHandler::vibrationOnButton)
          .Field("vibrationOffButton", &SettingHandler::vibrationOffButton)
          .Field("slider", &SettingHandler::slider)
          .Field("gameMusicSource", &SettingHandler::gameMusicSource)
          .Method("TurnSoundOn", &SettingHandler::TurnSoundOn)
          .Method("TurnSoundOff", &SettingHandler::TurnSoundOff)
          .Method("TurnMusicOn", &SettingHandler::TurnMusicOn)
          .Method("TurnMusicOff", &SettingHandler::TurnMusicOff)
          .Method("TurnVibrationOn", &SettingHandler::TurnVibrationOn)
          .Method("TurnVibrationOff", &SettingHandler::TurnVibrationOff)
          .Method("SensitivityController", &SettingHandler::SensitivityController);
    });

// The pressable button of a switch is the one that changes it.
void ShowSwitch(engine::Button* onButton, engine::Button* offButton, bool on) {
  // With `on` true the on button is blocked and the off button is open; with false it is the other
  // way round. A null button is skipped and the other is still set.
  if (onButton) onButton->interactable = !on;
  if (offButton) offButton->interactable = on;
}

}  // namespace

void SettingHandler::Start() {
  // Without a slider the stored sensitivity stays as it is.
  if (slider) {
    slider->SetValue(Constants::GetSensitivityValue());
    // Also replaces a stored value outside the slider's range by the limited one.
    SensitivityController();
  }
  SetSettingPreferences();
}

// The settingPref key marks that the first values have been written. Once it exists this block is
// skipped, so the player's own choices are not overwritten by the defaults at a later start.
void SettingHandler::SetSettingPreferences() {
  engine::PreferenceStore& store = engine::Engine::current().preferences();
  if (!store.HasKey(Constants::settingPref)) {
    Constants::SetSoundPref(1);
    Constants::SetMusicPref(1);
    Constants::SetVibrationPref(1);
    store.SetInt(Constants::settingPref, 1);
  }
  // Only a stored 1 counts as on. Any other value is taken as off, and because the Apply methods
  // store what they are given, it is rewritten as 0.
  ApplyMusic(Constants::GetMusicPref() == 1);
  ApplySound(Constants::GetSoundPref() == 1);
  ApplyVibration(Constants::GetVibrationPref() == 1);
}

void SettingHandler::SensitivityController() {
  if (slider) Constants::SetSensitivity(slider->value());
}

void SettingHandler::ApplySound(bool on) {
  Constants::SetSoundPref(on ? 1 : 0);
  ShowSwitch(soundOnButton.Get(), soundOffButton.Get(), on);
}

void SettingHandler::ApplyMusic(bool on) {
  Constants::SetMusicPref(on ? 1 : 0);
  ShowSwitch(musicOnButton.Get(), musicOffButton.Get(), on);
  engine::AudioSource* music = gameMusicSource.Get();
  // The choice is already stored and shown by now, so a scene without a music source still keeps
  // it.
  if (!music) return;
  if (on) {
    music->Play();
  } else {
    music->Stop();
  }
}

void SettingHandler::ApplyVibration(bool on) {
  Constants::SetVibrationPref(on ? 1 : 0);
  ShowSwitch(vibrationOnButton.Get(), vibrationOffButton.Get(), on);
}

void SettingHandler::TurnSoundOn() {
  MainMenuManager::PlayMenuClick();
  ApplySound(true);
}

void SettingHandler::TurnSoundOff() {
  // The click has to come before the switch is stored: PlayMenuClick is silent while sound effects
  // are off, so after ApplySound(false) this press would not be heard.
  MainMenuManager::PlayMenuClick();
  ApplySound(false);
}

void SettingHandler::TurnMusicOn() {
  MainMenuManager::PlayMenuClick();
  ApplyMusic(true);
}

void SettingHandler::TurnMusicOff() {
  MainMenuManager::PlayMenuClick();
  ApplyMusic(false);
}

void SettingHandler::TurnVibrationOn() {
  MainMenuManager::PlayMenuClick();
  ApplyVibration(true);
}

void SettingHandler::TurnVibrationOff() {
  MainMenuManager::PlayMenuClick();
  ApplyVibration(false);
}
