/*
 * Turns a source's place relative to the listener into a gain per ear. Distance scales the volume
 * and direction becomes a pan, both weakened by the source's blend. The pan then lowers one ear's
 * share of that level.
 */
#include "platform/audio/Spatial.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Transform.h"

namespace audio {

namespace {
// Below this the listener and the source stand in one place: no distance, no side.
constexpr float nearest = 1e-4f;
}  // namespace

float Spatial::Attenuation(float distance, float minDistance, float maxDistance) {
  // The floor on near rules out 0 / 0, and far is never below near, as clamp requires. With 2 and
  // 10, a distance of 5 gives 0.4 and 50 gives 0.2.
  const float near = std::max(minDistance, nearest);
  const float far = std::max(maxDistance, near);
  return near / std::clamp(distance, near, far);
}

float Spatial::Pan(engine::Vector3 sourcePosition, const Listener& listener) {
  const engine::Vector3 offset = sourcePosition - listener.position;
  const float distance = glm::length(offset);
  const float rightLength = glm::length(listener.right);
  if (distance < nearest || rightLength < nearest) return 0.0f;
  return std::clamp(glm::dot(offset / distance, listener.right / rightLength), -1.0f, 1.0f);
}

StereoGain Spatial::Balance(float pan) {
  const float side = std::clamp(pan, -1.0f, 1.0f);
  // A pan of 0.8 gives left 0.2 and right 1.
  return {std::min(1.0f, 1.0f - side), std::min(1.0f, 1.0f + side)};
}

StereoGain Spatial::Gain(const engine::AudioSource& source, const std::optional<Listener>& listener) {
  // Without a listener the blend is 0, so the branch below that dereferences it is skipped.
  const float blend = listener ? std::clamp(source.spatialBlend, 0.0f, 1.0f) : 0.0f;
  float level = std::max(0.0f, source.volume);
  float pan = 0.0f;
  if (blend > 0.0f) {
    const engine::Vector3 position = source.transform().position();
    const float distance = glm::length(position - listener->position);
    level *= (1.0f - blend) + blend * Attenuation(distance, source.minDistance, source.maxDistance);
    pan = blend * panDepth * Pan(position, *listener);
  }
  const StereoGain balance = Balance(pan);
  return {level * balance.left, level * balance.right};
}

}  // namespace audio
