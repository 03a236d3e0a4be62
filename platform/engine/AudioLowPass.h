#pragma once
#include "platform/engine/Component.h"

namespace engine {

// Muffles what is heard, on the object the sound is heard from (the main camera): while it is
// enabled, the whole mix passes a low-pass filter (under water, a deafening blast).
class AudioLowPass : public Component {
 public:
  // Hz: sound above it fades away.
  float cutoffFrequency = 5000.0f;
};

}  // namespace engine
