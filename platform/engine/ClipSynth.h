#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"

namespace engine {

// Makes the built-in sounds from plain waveforms, so the game has sound without shipping
// recordings.
class ClipSynth {
 public:
  static constexpr int sampleRate = 22050;

  enum class Wave { Sine, Triangle };
  struct Note {
    float start = 0.0f;      // seconds into the clip
    float duration = 0.0f;   // seconds
    float frequency = 0.0f;  // Hz
    float volume = 0.0f;     // peak amplitude
    Wave wave = Wave::Sine;
    float attack = 0.01f;   // seconds of fade-in
    float release = 0.05f;  // seconds of fade-out, ending with the note
  };

  // Mixes the notes into a clip of `length` seconds. Every note fades in and out, so neither a
  // note nor the clip's loop point clicks; the part of a note past the end is dropped.
  static std::shared_ptr<const AudioClip> Render(std::string name, float length, const std::vector<Note>& notes);
  // The frequency of a MIDI note number (69 is A at 440 Hz).
  static float Frequency(int midiNote);

  // "click": a short, soft tick for buttons.
  static std::shared_ptr<const AudioClip> Click();
  // "menu_music": four seconds of a small tune that loops seamlessly.
  static std::shared_ptr<const AudioClip> MenuMusic();
};

}  // namespace engine
