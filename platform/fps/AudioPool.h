#pragma once
#include <memory>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class AudioSource;
}

namespace fps {

// A pool of audio sources for sounds at a place in the world, reused once they have finished.
// The pool is an object of the current scene ("AudioPool"), made on first use and gone with the
// scene; it grows while every source is busy, up to `capacity`, past which the source that has
// played longest is taken.
class AudioPool : public engine::Component {
 public:
  static constexpr int capacity = 32;

  // Plays the clip once at the position: volume 1, spatial blend 1, pitch 1, minimum distance 1,
  // maximum distance 500 unless given. A null clip plays nothing.
  static void PlayClipAt(std::shared_ptr<const engine::AudioClip> clip, const engine::Vector3& position,
                         float volume = 1.0f, float pitch = 1.0f, float minDistance = 1.0f, float maxDistance = 500.0f);

  // The sources of the current scene's pool (none before its first sound).
  static std::vector<engine::AudioSource*> Sources();

 private:
  engine::AudioSource& FreeSource();

  std::vector<engine::AudioSource*> sources;
  // Round-robin start of the search, and the source taken when every one is busy.
  size_t next = 0;
};

}  // namespace fps
