#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/FieldCodec.h"

namespace engine {

// A sound held in memory: mono samples from -1 to 1 at a fixed sample rate.
class AudioClip {
 public:
  // Throws std::invalid_argument for a sample rate that is not positive.
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);

  const std::string& name() const { return clipName; }
  int sampleRate() const { return rate; }
  const std::vector<float>& samples() const { return data; }
  // Seconds.
  float length() const;

 private:
  std::string clipName;
  int rate;
  std::vector<float> data;
};

// A clip field is written as the clip's name in the AudioClipLibrary, or null for none.
template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
  static void Read(std::shared_ptr<const AudioClip>& field, const Json& json, LoadContext& context);
  static Json Write(const std::shared_ptr<const AudioClip>& field, SaveContext&);
};

}  // namespace engine
