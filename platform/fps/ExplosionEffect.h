#pragma once
#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Math.h"

namespace fps {

// What a blast looks and sounds like: a white flash, a fireball of glowing pieces, sparks and
// dust thrown up, smoke that rises and spreads, a scorch mark on the ground below, the
// shock-wave sound at the place, and a camera shake felt less with distance.
class ExplosionEffect {
 public:
  // `scale` sizes it (1 a barrel, about 1.6 a car, 0.8 a hand grenade); without a sound of
  // its own it plays the built-in "explosion".
  static void Play(const engine::Vector3& position, float scale = 1.0f,
                   std::shared_ptr<const engine::AudioClip> sound = nullptr);
};

}  // namespace fps
