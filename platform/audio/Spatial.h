#pragma once
#include <optional>

#include "platform/engine/Math.h"

namespace engine {
class AudioSource;
}

namespace audio {

// Where the sound is heard from: the main camera.
struct Listener {
  engine::Vector3 position{0.0f};
  // The listener's right, for panning.
  engine::Vector3 right{1.0f, 0.0f, 0.0f};
  // Hz of the low-pass filter the whole mix goes through (an enabled AudioLowPass on the
  // listener's object); 0 for none.
  float lowPassCutoff = 0.0f;
};

struct StereoGain {
  float left = 1.0f;
  float right = 1.0f;
};

// How loud a source is in each ear. A spatial source (spatialBlend 1) is at full volume up
// to minDistance from the listener and falls off as minDistance / distance beyond it, down to
// minDistance / maxDistance at maxDistance and past it; it is panned towards the side it is
// on. spatialBlend between 0 and 1 mixes that with the same sound heard everywhere.
class Spatial {
 public:
  // How far to one side a sound at the listener's exact right can pan: the other ear still
  // hears a little, as real ears do.
  static constexpr float panDepth = 0.8f;

  // 1 up to minDistance, minDistance / distance beyond it, held at its floor past maxDistance.
  static float Attenuation(float distance, float minDistance, float maxDistance);
  // -1 full left to 1 full right, before the blend.
  static float Pan(engine::Vector3 sourcePosition, const Listener& listener);
  // With no listener a source sounds as if it were at the listener.
  static StereoGain Gain(const engine::AudioSource& source, const std::optional<Listener>& listener);
  // A pan between -1 and 1 as ear gains: the ear on the far side fades, the near one stays.
  static StereoGain Balance(float pan);
};

}  // namespace audio
