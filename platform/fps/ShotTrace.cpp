#include "platform/fps/ShotTrace.h"


#include "platform/engine/GameObject.h"
#include "platform/fps/BodyPart.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/Layers.h"
#include "platform/physics/Physics.h"

namespace fps {
namespace {

using engine::Vector3;

// A body's parts all belong to one character; anything else stands for itself.
const engine::GameObject* OwnerOf(const engine::GameObject& object) {
  if (const engine::GameObject* character = CharacterOf(object)) return character;
  return &object;
}

bool IsBody(const engine::GameObject& object) {
  return object.GetComponent<BodyPart>() != nullptr || CharacterOf(object) != nullptr;
}

// Where the ray leaves the collider it entered at `entry`, when that is no further than `depth`
// on: a ray cast back from there finds the collider's far face.
std::optional<Vector3> ExitPoint(const physics::RaycastHit& entry, const Vector3& direction, float depth) {
  if (!(depth > 0.0f)) return std::nullopt;
  const Vector3 beyond = entry.point + direction * depth;
  // Mostly nothing else lies within that depth behind it: the nearest hit is its far face.
  const auto nearest = physics::Physics::Raycast(beyond, -direction, depth, shotLayers);
  if (!nearest) return std::nullopt;
  if (nearest->collider == entry.collider) return nearest->point;
  for (const physics::RaycastHit& back : physics::Physics::RaycastAll(beyond, -direction, depth, shotLayers)) {
    if (back.collider == entry.collider) return back.point;
  }
  return std::nullopt;
}

// The first collider along the ray that is not part of `passed`.
std::optional<physics::RaycastHit> FirstPast(const engine::GameObject* passed, const Vector3& origin,
                                             const Vector3& direction, float length) {
  auto nearest = physics::Physics::Raycast(origin, direction, length, shotLayers);
  if (!nearest || OwnerOf(*nearest->gameObject) != passed) return nearest;
  for (const physics::RaycastHit& next : physics::Physics::RaycastAll(origin, direction, length, shotLayers)) {
    if (OwnerOf(*next.gameObject) != passed) return next;
  }
  return std::nullopt;
}

}  // namespace

engine::GameObject* CharacterOf(const engine::GameObject& object) {
  const CharacterHealth* health = object.GetComponentInParent<CharacterHealth>();
  return health ? &health->gameObject() : nullptr;
}

ShotPath TraceShot(const Vector3& origin, const Vector3& heading, float range, float penetration) {
  ShotPath path;
  if (!(glm::dot(heading, heading) > 0.0f)) return path;
  const Vector3 direction = glm::normalize(heading);
  path.first = physics::Physics::Raycast(origin, direction, range, shotLayers);
  if (!path.first || !(penetration > 0.0f)) return path;

  // A body lets the shot through whatever its depth; a cover only as thick as the penetration.
  const physics::RaycastHit& first = *path.first;
  constexpr float bodyDepth = 1.0f;
  const bool body = IsBody(*first.gameObject);
  const std::optional<Vector3> exit = ExitPoint(first, direction, body ? bodyDepth : penetration);
  if (!exit) return path;
  const float travelled = glm::dot(*exit - origin, direction);
  const float left = range - travelled;
  if (!(left > 0.0f)) return path;

  // The second ray goes on from the far side and skips the rest of the same body.
  constexpr float clearance = 0.001f;
  path.second = FirstPast(OwnerOf(*first.gameObject), *exit + direction * clearance, direction, left - clearance);
  if (path.second) path.second->distance += travelled + clearance;
  return path;
}

}  // namespace fps
