#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/FieldCodec.h"

namespace engine {

// A sound held in memory: mono samples from -1 to 1 at a fixed sample rate. A clip may be
// made the first time its samples are needed: one that is never heard (a run without a sound
// device, a headless one) is never made.
class AudioClip {
 public:
  // Throws std::invalid_argument for a sample rate that is not positive.
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);
  // `make` gives the `sampleCount` samples when they are first asked for.
  AudioClip(std::string name, int sampleRate, std::size_t sampleCount, std::function<std::vector<float>()> make);

  const std::string& name() const { return clipName; }
  int sampleRate() const { return rate; }
  const std::vector<float>& samples() const;
  // Seconds.
  float length() const;

 private:
  std::string clipName;
  int rate;
  std::size_t count;
  mutable std::function<std::vector<float>()> maker;
  mutable std::once_flag made;
  mutable std::vector<float> data;
};

// A clip field is written as the clip's name in the AudioClipLibrary, or null for none.
template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
  static void Read(std::shared_ptr<const AudioClip>& field, const Json& json, LoadContext& context);
  static Json Write(const std::shared_ptr<const AudioClip>& field, SaveContext&);
};

}  // namespace engine
