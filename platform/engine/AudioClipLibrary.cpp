/*
 * Keeps sound clips by name in two maps: finished ones, and makers for built-in ones not asked for
 * yet. The first Find of a built-in name runs its maker and moves the entry across, so a name is
 * in one map at a time.
 */
#include "platform/engine/AudioClipLibrary.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace engine {

AudioClipLibrary::AudioClipLibrary(Engine&) {
  for (auto& [name, make] : ClipSynth::BuiltIns()) unmade[name] = std::move(make);
}

AudioClipLibrary& AudioClipLibrary::current() { return Engine::current().Service<AudioClipLibrary>(); }

void AudioClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
  const std::string name = clip->name();
  // A clip added under a built-in's name replaces it; a maker left behind would list the name
  // twice.
  if (const auto it = unmade.find(name); it != unmade.end()) unmade.erase(it);
  clips[name] = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) const {
  if (const auto it = clips.find(name); it != clips.end()) return it->second;
  const auto maker = unmade.find(name);
  if (maker == unmade.end()) return nullptr;
  std::shared_ptr<const AudioClip> clip = maker->second();
  // The key belongs to the entry erased next, so it is used before that.
  clips[maker->first] = clip;
  unmade.erase(maker);
  return clip;
}

std::vector<std::string> AudioClipLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : clips) names.push_back(entry.first);
  for (const auto& entry : unmade) names.push_back(entry.first);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
