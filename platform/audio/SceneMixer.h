#pragma once
#include <optional>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/Spatial.h"
#include "platform/audio/Voice.h"

namespace engine {
class World;
}

namespace audio {

// The sound of the world's AudioSources, one frame at a time. Each source keeps its own place
// in its clip and one-shots; after a frame, the mixer renders the stretch of each that the
// source moved through in that frame, so the sources alone decide what sounds and nothing
// drifts. A sound started in a frame is heard from the next one; the last moments of a sound
// that ends within a frame are not heard.
class SceneMixer {
 public:
  // A frame longer than this (a hitch, a scene load) sounds only its last part, so the
  // sound does not fall behind the game.
  static constexpr float longestFrame = 0.1f;

  explicit SceneMixer(int outputRate);
  int outputRate() const { return mixer.outputRate(); }

  // The main camera (the active object tagged "MainCamera"), if there is one, with the low-pass
  // filter on it.
  static std::optional<Listener> ListenerOf(const engine::World& world);
  // What the world's sounding sources played in the frame just run, `frameSeconds` of real
  // time long: the clip of each that plays and each of its one-shots.
  static std::vector<Voice> Voices(const engine::World& world, float frameSeconds);

  // The frame just run as interleaved stereo samples: as many frames of output as the real
  // time took, times `stretch`, the fractions carried over to the next frame. A stretch a
  // little above 1 plays the frame a little slower (and lower), below 1 a little faster: the
  // device's way of keeping its queue level while its clock drifts from the frame clock.
  std::vector<float> MixFrame(const engine::World& world, float frameSeconds, float stretch = 1.0f);

 private:
  // The listener's low-pass filter over interleaved stereo samples; without a filter the state
  // follows the sound, so that a filter switched on does not click.
  void Filter(std::vector<float>& stereo, float cutoff);

  Mixer mixer;
  double carry = 0.0;
  float lowLeft = 0.0f;
  float lowRight = 0.0f;
};

}  // namespace audio
