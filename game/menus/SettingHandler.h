#pragma once
#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"

// The settings panel: on and off buttons for sound effects, music and vibration, and the look
// sensitivity slider. Gives the three switches their first values on a new installation,
// applies the stored values when it starts and stores every change at once. The stored value
// is the truth; a switch shows it by which of its two buttons can be pressed.
class SettingHandler : public engine::Component {
 public:
  engine::Handle<engine::Button> soundOnButton;
  engine::Handle<engine::Button> soundOffButton;
  engine::Handle<engine::Button> musicOnButton;
  engine::Handle<engine::Button> musicOffButton;
  engine::Handle<engine::Button> vibrationOnButton;
  engine::Handle<engine::Button> vibrationOffButton;
  engine::Handle<engine::Slider> slider;
  engine::Handle<engine::AudioSource> gameMusicSource;

  void Start() override;

  // Button handlers.
  void TurnSoundOn();
  void TurnSoundOff();
  void TurnMusicOn();
  void TurnMusicOff();
  void TurnVibrationOn();
  void TurnVibrationOff();
  // Bound to the slider's value change: stores its value.
  void SensitivityController();

 private:
  void SetSettingPreferences();
  // Store a switch and show it; the start applies them without the buttons' click.
  void ApplySound(bool on);
  void ApplyMusic(bool on);
  void ApplyVibration(bool on);
};
