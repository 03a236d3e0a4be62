#include "platform/engine/AudioClipLibrary.h"

#include "platform/engine/ClipSynth.h"
#include "platform/engine/Engine.h"

namespace engine {

AudioClipLibrary::AudioClipLibrary(Engine&) {
  Add(ClipSynth::Click());
  Add(ClipSynth::MenuMusic());
}

AudioClipLibrary& AudioClipLibrary::current() { return Engine::current().Service<AudioClipLibrary>(); }

void AudioClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
  const std::string name = clip->name();
  clips[name] = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) const {
  const auto it = clips.find(name);
  return it == clips.end() ? nullptr : it->second;
}

std::vector<std::string> AudioClipLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : clips) names.push_back(entry.first);
  return names;
}

}  // namespace engine
