#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/ClipSynth.h"
#include "platform/engine/FrameSystem.h"

namespace engine {

class Engine;

// The clips that scene files name, by name. Made on first use as an engine service,
// with the synthesised built-in clips (ClipSynth) in it; each of those is made the first time
// it is asked for, so a scene pays only for the sounds it uses.
class AudioClipLibrary : public FrameSystem {
 public:
  explicit AudioClipLibrary(Engine& engine);
  // The running engine's library.
  static AudioClipLibrary& current();

  // Adds a clip, replacing one of the same name.
  void Add(std::shared_ptr<const AudioClip> clip);
  // nullptr for a name the library does not know.
  std::shared_ptr<const AudioClip> Find(std::string_view name) const;
  // Sorted.
  std::vector<std::string> Names() const;

 private:
  mutable std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
  // Built-in clips not made yet.
  mutable std::map<std::string, ClipSynth::Maker, std::less<>> unmade;
};

}  // namespace engine
