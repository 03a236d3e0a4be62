// What a soldier notices: the target in its view cone with a clear line of sight, noises
// within their radius, hits on its own body; and how it passes an alert on to its squad.
#include <cmath>

#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/NpcBrain.h"
#include "platform/fps/NpcGun.h"
#include "platform/fps/Layers.h"
#include "platform/physics/Physics.h"

namespace fps {
namespace {

using engine::Vector3;

// Seconds between two looks of one soldier.
constexpr float lookInterval = 0.1f;
// Someone this close is felt all round, not only in the view cone.
constexpr float closeRange = 2.5f;

bool IsOrIsUnder(const engine::GameObject* object, const engine::GameObject* root) {
  for (; object; object = object->parent()) {
    if (object == root) return true;
  }
  return false;
}

}  // namespace

bool NpcBrain::CanSee(const Vector3& point) const {
  const Vector3 eye = Eye();
  const Vector3 away = point - eye;
  const float distance = glm::length(away);
  if (distance > viewDistance) return false;
  if (distance < 1e-3f) return true;
  const Vector3 flat(away.x, 0.0f, away.z);
  const Vector3 forward = transform().forward();
  if (distance > closeRange && glm::length(flat) > 1e-3f && viewAngle < 360.0f) {
    const float cosine = glm::dot(glm::normalize(flat), glm::normalize(Vector3(forward.x, 0.0f, forward.z)));
    if (cosine < std::cos(glm::radians(viewAngle * 0.5f))) return false;
  }
  const std::optional<physics::RaycastHit> hit =
      physics::Physics::Raycast(eye, away / distance, distance, npcRayLayers);
  // Nothing in the way, or the first thing met is the target itself.
  return !hit || IsOrIsUnder(hit->gameObject, target.Get());
}

void NpcBrain::Look() {
  nextLook -= engine::Time::deltaTime();
  if (nextLook > 0.0f) return;
  nextLook += lookInterval;
  const double now = engine::Time::timeAsDouble();
  // The head, then the chest: either is enough to be seen over low cover or round a corner.
  const bool wasSighted = sighted;
  sighted = target && target->activeInHierarchy() &&
            (CanSee(AimPoint() + Vector3(0.0f, 0.35f, 0.0f)) || CanSee(AimPoint() - Vector3(0.0f, 0.2f, 0.0f)));
  if (!sighted) {
    seenSince = -1.0;
    awareness = std::max(0.0f, awareness - lookInterval * 0.2f);
    return;
  }
  if (!wasSighted || seenSince < 0.0) seenSince = now;
  lastSeen = now;
  threat = target->transform.position();
  const bool calm = current == Mode::Patrol || current == Mode::Watch || current == Mode::Investigate;
  if (!calm) return;
  // Noticed the sooner the nearer: at arm's length at once, at the edge of sight in a while.
  const float distance = glm::distance(Eye(), AimPoint());
  const float noticeTime = std::max(0.05f, reactionTime * (0.3f + 1.7f * distance / viewDistance));
  awareness += lookInterval / noticeTime;
  if (awareness >= 1.0f) Engage(threat);
}

void NpcBrain::Hear(const Vector3& position, float radius) {
  if (!isActiveAndEnabled()) return;
  if (glm::distance(transform().position(), position) > radius * hearing) return;
  heardNoise = true;
  if (current == Mode::Patrol || current == Mode::Watch || current == Mode::Investigate || current == Mode::Search) {
    Engage(position);
  } else if (!sighted) {
    // Already fighting: the noise says where the enemy is now.
    threat = position;
  }
}

void NpcBrain::FeelHits() {
  if (!health) return;
  const CharacterHealth::Hit& hit = health->lastHit();
  if (hit.time <= lastHitSeen) return;
  lastHitSeen = hit.time;
  // A hit shakes the aim and the nerve: a flinch, an aim started again, a turn to the shooter.
  if (animator) animator->SetTrigger("Hit");
  flinchLeft = 0.4f;
  if (gun) gun->Lower();
  const Vector3 from = hit.explosion ? threat : hit.attackerPosition;
  if (current == Mode::Patrol || current == Mode::Watch || current == Mode::Investigate || current == Mode::Search) {
    Engage(from);
    return;
  }
  if (!sighted) threat = from;
  const bool hurt = health->hitPoints < coverBelow * startHitPoints;
  if (hurt && coverCooldown <= 0.0f && (current == Mode::Attack || current == Mode::Chase)) {
    coverCooldown = 8.0f;
    Enter(Mode::Cover);
  }
}

void NpcBrain::Engage(const Vector3& position) {
  threat = position;
  awareness = 1.0f;
  Enter(Mode::Attack);
  CallSquad(position);
}

void NpcBrain::Alert(const Vector3& position) {
  if (current == Mode::Attack || current == Mode::Cover || current == Mode::Chase) return;
  threat = position;
  awareness = 1.0f;
  Enter(Mode::Attack);
}

void NpcBrain::CallSquad(const Vector3& position) {
  const Vector3 here = transform().position();
  for (NpcBrain* mate : engine::World::current().FindObjectsOfType<NpcBrain>()) {
    if (mate != this && glm::distance(mate->transform().position(), here) <= alertRadius) mate->Alert(position);
  }
}

}  // namespace fps
