// Where a soldier fights from: a firing position round the threat at its preferred range, on
// its own side of the squad's spread; a step to the side while it shoots; cover behind a wall.
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/fps/NpcBrain.h"
#include "platform/fps/Layers.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/Physics.h"

namespace fps {
namespace {

using engine::Vector3;

// Angles off the line from the threat to a soldier at which the squad's soldiers take their
// positions, in the order they joined the fight: the first straight on, the others to either
// side, so the target is caught from several sides.
constexpr std::array<float, 9> flankAngles = {0.0f, 55.0f, -55.0f, 100.0f, -100.0f, 28.0f, -28.0f, 140.0f, -140.0f};
// Two soldiers do not take firing positions nearer than this to each other.
constexpr float elbowRoom = 2.5f;
// How far from a wanted point the surface may be.
const Vector3 surfaceReach{1.5f, 2.0f, 1.5f};

Vector3 Bearing(float degrees) {
  const float radians = glm::radians(degrees);
  return {std::sin(radians), 0.0f, std::cos(radians)};
}

}  // namespace

bool NpcBrain::ClearShot(const Vector3& from, const Vector3& to) const {
  const Vector3 away = to - from;
  const float distance = glm::length(away);
  // Short of the target itself, whose own body would stop the ray.
  if (distance < 0.6f) return true;
  return !physics::Physics::Raycast(from, away / distance, distance - 0.5f, npcRayLayers);
}

int NpcBrain::FlankSlot(const std::vector<NpcBrain*>& soldiers) const {
  // The order soldiers were created in, among those fighting near the same threat.
  int slot = 0;
  for (const NpcBrain* mate : soldiers) {
    if (mate == this) break;
    const bool fighting = mate->current == Mode::Attack || mate->current == Mode::Cover;
    if (fighting && glm::distance(mate->threat, threat) < alertRadius) ++slot;
  }
  return slot;
}

bool NpcBrain::Near(const Vector3& point, float slack, const std::vector<NpcBrain*>& soldiers) const {
  for (const NpcBrain* mate : soldiers) {
    if (mate != this && mate->hasFiringPosition && glm::distance(mate->firingPosition, point) < slack) return true;
  }
  return false;
}

bool NpcBrain::ChooseFiringPosition() {
  hasFiringPosition = true;
  firingPosition = transform().position();
  nav::NavMesh* mesh = nav::NavWorld::Get().mesh();
  if (!mesh) return false;
  const Vector3 here = transform().position();
  Vector3 away = here - threat;
  away.y = 0.0f;
  const float bearing =
      glm::length(away) > 0.1f ? glm::degrees(std::atan2(away.x, away.z)) : transform().eulerAngles().y + 180.0f;
  const std::vector<NpcBrain*> soldiers = engine::World::current().FindObjectsOfType<NpcBrain>();
  const float side = flankAngles[static_cast<size_t>(FlankSlot(soldiers)) % flankAngles.size()];
  const Vector3 aim = threat + Vector3(0.0f, aimHeight, 0.0f);
  float best = std::numeric_limits<float>::infinity();
  std::optional<Vector3> fallback;
  for (const float ring : {1.0f, 0.7f, 1.3f}) {
    for (const float turn : {0.0f, 15.0f, -15.0f, 30.0f, -30.0f}) {
      const std::optional<Vector3> spot =
          mesh->NearestPoint(threat + Bearing(bearing + side + turn) * (preferredRange * ring), surfaceReach);
      if (!spot || Near(*spot, elbowRoom, soldiers)) continue;
      if (!fallback) fallback = spot;
      const float score = std::abs(turn) + std::abs(ring - 1.0f) * 40.0f + glm::distance(here, *spot) * 0.5f;
      if (score >= best || !ClearShot(*spot + Vector3(0.0f, eyeHeight, 0.0f), aim)) continue;
      best = score;
      firingPosition = *spot;
    }
  }
  // No place with a clear shot: close in on the threat from its side all the same.
  if (best == std::numeric_limits<float>::infinity() && fallback) firingPosition = *fallback;
  return true;
}

bool NpcBrain::ChooseStrafe() {
  nav::NavMesh* mesh = nav::NavWorld::Get().mesh();
  if (!mesh) return false;
  const Vector3 here = transform().position();
  Vector3 towards = threat - here;
  towards.y = 0.0f;
  if (glm::length(towards) < 0.1f) return false;
  towards = glm::normalize(towards);
  const Vector3 across(towards.z, 0.0f, -towards.x);
  const float first = engine::Random::value() < 0.5f ? -1.0f : 1.0f;
  const Vector3 aim = threat + Vector3(0.0f, aimHeight, 0.0f);
  const std::vector<NpcBrain*> soldiers = engine::World::current().FindObjectsOfType<NpcBrain>();
  for (const float side : {first, -first}) {
    const Vector3 wanted = here + across * (side * engine::Random::Range(1.5f, 3.0f));
    const std::optional<Vector3> spot = mesh->NearestPoint(wanted, surfaceReach);
    if (!spot || Near(*spot, elbowRoom, soldiers)) continue;
    // A straight step over open floor, ending with the target still in the open.
    const std::optional<Vector3> reached = mesh->Raycast(here, *spot);
    if (!reached || glm::distance(*reached, *spot) > 0.3f) continue;
    if (!ClearShot(*spot + Vector3(0.0f, eyeHeight, 0.0f), aim)) continue;
    firingPosition = *spot;
    return true;
  }
  return false;
}

bool NpcBrain::ChooseCover() {
  nav::NavMesh* mesh = nav::NavWorld::Get().mesh();
  if (!mesh) return false;
  const Vector3 here = transform().position();
  const Vector3 aim = threat + Vector3(0.0f, aimHeight, 0.0f);
  const float threatDistance = glm::distance(here, threat);
  const float crouchedEye = eyeHeight * 0.65f;
  const std::vector<NpcBrain*> soldiers = engine::World::current().FindObjectsOfType<NpcBrain>();
  // Nearest ring first: the first hiding place found on a ring is the one taken.
  for (const float ring : {2.5f, 5.0f, 8.0f}) {
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 12; ++i) {
      const std::optional<Vector3> spot = mesh->NearestPoint(here + Bearing(i * 30.0f) * ring, surfaceReach);
      if (!spot || Near(*spot, 1.5f, soldiers)) continue;
      // Not towards the enemy.
      const float distance = glm::distance(*spot, threat);
      if (distance < threatDistance - 1.5f || distance < 4.0f) continue;
      const Vector3 eye = *spot + Vector3(0.0f, crouchedEye, 0.0f);
      if (ClearShot(eye, aim)) continue;
      // Hidden by something close at hand (a wall, a crate), not by a building far off.
      Vector3 towards = aim - eye;
      const float gap = glm::length(towards);
      towards /= gap;
      const std::optional<physics::RaycastHit> wall =
          physics::Physics::Raycast(eye, towards, std::min(3.0f, gap), npcRayLayers);
      if (!wall) continue;
      const float score = glm::distance(here, *spot);
      if (score < best) {
        best = score;
        firingPosition = *spot;
      }
    }
    if (best < std::numeric_limits<float>::infinity()) {
      hasFiringPosition = true;
      return true;
    }
  }
  return false;
}

}  // namespace fps
