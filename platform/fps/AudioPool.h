#pragma once
#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Math.h"

namespace fps {

// A pool of audio sources for sounds at a place in the world, reused once they have finished.
class AudioPool {
 public:
  // Plays the clip once at the position: volume 1, spatial blend 1, pitch 1, minimum distance 1,
  // maximum distance 500 unless given.
  static void PlayClipAt(std::shared_ptr<const engine::AudioClip> clip, const engine::Vector3& position,
                         float volume = 1.0f, float pitch = 1.0f, float minDistance = 1.0f, float maxDistance = 500.0f);
};

}  // namespace fps
