#pragma once
#include <SDL2/SDL.h>

#include "platform/audio/SceneMixer.h"
#include "platform/engine/FrameSystem.h"

namespace engine {
class Engine;
}

namespace audio {

// The way out of the mixer: SDL's audio device, 48 kHz float stereo, fed at the end of every
// frame (its render point) with the sound of that frame. Made as an engine service:
// `engine.Service<audio::AudioDevice>()` opens the device, the engine's end closes it. Without
// a device (none there, or SDL cannot open one) the game runs silent and says so once.
class AudioDevice : public engine::FrameSystem {
 public:
  static constexpr int sampleRate = 48000;
  // Kept queued ahead of the device, so that a late frame does not leave it without sound.
  static constexpr float cushionSeconds = 0.05f;
  // How far a frame's sound is stretched or squeezed at most to hold the queue at the cushion
  // as the device's clock drifts from the frame clock: too little to hear as a change of pitch.
  static constexpr float mostDriftCorrection = 0.01f;
  // More queued than this and a frame's sound is dropped rather than heard late.
  static constexpr float mostQueuedSeconds = 0.25f;

  explicit AudioDevice(engine::Engine& engine);
  ~AudioDevice() override;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool open() const { return device != 0; }

  void Render() override;

 private:
  engine::Engine& engine;
  SceneMixer mixer;
  SDL_AudioDeviceID device = 0;
};

}  // namespace audio
