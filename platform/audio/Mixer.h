#pragma once
#include <span>
#include <vector>

#include "platform/audio/Voice.h"

namespace audio {

// Renders voices as interleaved stereo samples (left, right, left, ...) at an output rate:
// each voice's clip resampled to the output rate with linear interpolation, the voices summed,
// and the sum held within [-1, 1].
class Mixer {
 public:
  // Throws std::invalid_argument for a rate that is not positive.
  explicit Mixer(int outputRate);

  int outputRate() const { return rate; }

  // Overwrites `out`, two samples a frame, with the voices' sound for out.size() / 2 frames.
  void Render(std::span<const Voice> voices, std::span<float> out) const;
  std::vector<float> Render(std::span<const Voice> voices, size_t frames) const;

 private:
  void Add(const Voice& voice, std::span<float> out) const;

  int rate;
};

}  // namespace audio
