/*
 * Clears the output, adds each voice into it and clamps the finished sum. A voice's read place is
 * worked out afresh from its start for each output frame rather than stepped along, so rounding
 * does not build up. Voices add to what is already there, so the clearing must come first and the
 * clamping last.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace audio {

Mixer::Mixer(int outputRate) : rate(outputRate) {
  if (rate <= 0) throw std::invalid_argument("mixer: output rate " + std::to_string(rate) + " is not positive");
}

void Mixer::Render(std::span<const Voice> voices, std::span<float> out) const {
  std::fill(out.begin(), out.end(), 0.0f);
  for (const Voice& voice : voices) Add(voice, out);
  for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

std::vector<float> Mixer::Render(std::span<const Voice> voices, size_t frames) const {
  std::vector<float> out(frames * 2);
  Render(voices, out);
  return out;
}

void Mixer::Add(const Voice& voice, std::span<float> out) const {
  if (!voice.clip || voice.clip->samples().empty()) return;
  const std::vector<float>& samples = voice.clip->samples();
  const auto count = static_cast<double>(samples.size());
  const double clipRate = voice.clip->sampleRate();
  // Where each output frame reads, in clip samples.
  const double step = voice.speed * clipRate / rate;
  // A 24000 Hz clip at speed 1 steps 0.5 samples a frame at 48000 Hz output. With start -0.5 the
  // first place is -12000, so an unlooped voice stays silent for 24000 frames.
  const double first = voice.start * clipRate;
  const size_t frames = out.size() / 2;
  for (size_t frame = 0; frame < frames; ++frame) {
    double at = first + static_cast<double>(frame) * step;
    if (voice.loop) {
      at = std::fmod(at, count);
      if (at < 0.0) at += count;
      if (at >= count) at = 0.0;  // a rounding step below zero lands on the end itself
    } else if (at < 0.0) {
      continue;
    } else if (at >= count) {
      break;
    }
    const auto index = static_cast<size_t>(at);
    const auto fraction = static_cast<float>(at - static_cast<double>(index));
    const size_t nextIndex = index + 1;
    // After the last sample a loop blends towards the first one, an unlooped clip towards silence.
    const float next = nextIndex < samples.size() ? samples[nextIndex] : (voice.loop ? samples[0] : 0.0f);
    const float value = samples[index] + (next - samples[index]) * fraction;
    out[2 * frame] += value * voice.left;
    out[2 * frame + 1] += value * voice.right;
  }
}

}  // namespace audio
