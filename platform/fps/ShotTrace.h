#pragma once
#include <optional>

#include "platform/engine/Math.h"
#include "platform/physics/RaycastHit.h"

namespace fps {

// What one ray of a shot reaches: the first collider in range, and the collider behind it that
// the one second ray reaches when the first was a body or a cover no thicker than the shot's
// penetration. Distances are from the shot's origin.
struct ShotPath {
  std::optional<physics::RaycastHit> first;
  std::optional<physics::RaycastHit> second;
};

// The shot's layers (fps::shotLayers); `direction` need not be normalised.
ShotPath TraceShot(const engine::Vector3& origin, const engine::Vector3& direction, float range, float penetration);

// The character a collider belongs to (its CharacterHealth's object, on it or a parent), or null.
engine::GameObject* CharacterOf(const engine::GameObject& object);

}  // namespace fps
