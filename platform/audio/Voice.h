#pragma once
#include <memory>

#include "platform/engine/AudioClip.h"

namespace audio {

// One sound for the mixer to render over a stretch of output: its clip read from `start`
// (seconds into the clip; before the clip's beginning is silence) at `speed` clip seconds
// per second of output (above 0), with a gain for each ear.
struct Voice {
  std::shared_ptr<const engine::AudioClip> clip;
  double start = 0.0;
  double speed = 1.0;
  // Reads on from the clip's beginning past its end, and from its end before its beginning.
  bool loop = false;
  float left = 1.0f;
  float right = 1.0f;
};

}  // namespace audio
