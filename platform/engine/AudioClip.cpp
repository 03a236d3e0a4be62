/*
 * Holds a clip's samples, given up front or made on first request, and converts clip fields to and
 * from names. Both constructors fix the sample count, so length() answers without making samples.
 * Reading a field needs a running engine to look the name up in; writing needs only the clip.
 */
#include "platform/engine/AudioClip.h"

#include <stdexcept>

#include "platform/engine/AudioClipLibrary.h"
#include "platform/engine/Engine.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : AudioClip(std::move(name), sampleRate, samples.size(), nullptr) {
  // The delegated constructor has already taken the size, before this move.
  data = std::move(samples);
}

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t sampleCount,
                     std::function<std::vector<float>()> make)
    : clipName(std::move(name)), rate(sampleRate), count(sampleCount), maker(std::move(make)) {
  if (rate <= 0) {
    throw std::invalid_argument("audio clip \"" + clipName + "\": sample rate " + std::to_string(rate) +
                                " is not positive");
  }
}

const std::vector<float>& AudioClip::samples() const {
  // Threads asking together wait for one maker run; if it throws, the next call tries again.
  std::call_once(made, [this] {
    if (!maker) return;
    data = maker();
    // Pads with silence or cuts, so the data matches length(): 11025 samples at 22050 Hz stay half
    // a second.
    data.resize(count, 0.0f);
    maker = nullptr;
  });
  return data;
}

float AudioClip::length() const { return static_cast<float>(count) / static_cast<float>(rate); }

void FieldCodec<std::shared_ptr<const AudioClip>>::Read(std::shared_ptr<const AudioClip>& field, const Json& json,
                                                        LoadContext& context) {
  ReadEntryField(field, json, context, [](const std::string& name) {
    if (!Engine::exists()) throw FieldError("audio clip \"" + name + "\": clips are only known to a running engine");
    const AudioClipLibrary& library = AudioClipLibrary::current();
    std::shared_ptr<const AudioClip> clip = library.Find(name);
    if (!clip) {
      std::string known;
      for (const std::string& entry : library.Names()) known += (known.empty() ? "" : ", ") + entry;
      throw FieldError("no audio clip named \"" + name + "\" (known: " + known + ")");
    }
    return clip;
  });
}

Json FieldCodec<std::shared_ptr<const AudioClip>>::Write(const std::shared_ptr<const AudioClip>& field, SaveContext&) {
  return field ? Json(field->name()) : Json(nullptr);
}

}  // namespace engine
