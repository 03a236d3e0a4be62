/*
 * Takes damage off a character's hit points and, when they run out, swaps the character for a
 * falling ragdoll. Damage records each accepted hit before it subtracts the amount, because the
 * death that may follow in the same call reads that record to aim the ragdoll's push. Die runs its
 * steps in a fixed order and requests the object's destruction last, since the steps before it
 * still work on the living object and its children. The registration at the top exposes the
 * tunable fields to scenes and reports values the death could not work with.
 */
#include "platform/fps/CharacterHealth.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Time.h"
#include "platform/fps/Arrow.h"
#include "platform/fps/RagdollRest.h"
#include "platform/fps/StandIn.h"
#include "platform/physics/Rigidbody.h"

namespace fps {
namespace {

// Share of a shot's push that the ragdoll's other bodies get at the top of a standing man, and
// how tall he stands (m); nearer the feet, less.
constexpr float bodyShare = 0.5f;
constexpr float standingHeight = 1.7f;

using engine::Vector3;

void CheckPush(float value, const char* field, engine::CheckReport& report) {
  // Written as a negated test so that NaN, which fails every comparison, is reported too. Zero
  // passes and simply means no push.
  if (!(value >= 0.0f && std::isfinite(value))) {
    report.Problem(field, "must be 0 or more metres a second, found " + std::to_string(value));
  }
}

const engine::Registration<CharacterHealth> registration(
    "CharacterHealth", [](engine::TypeBuilder<CharacterHealth>& type) {
      type.Field("hitPoints", &CharacterHealth::hitPoints)
          .Field("deadReplacement", &CharacterHealth::deadReplacement)
          .Field("hitPush", &CharacterHealth::hitPush)
          .Field("blastPush", &CharacterHealth::blastPush)
          .Check([](const CharacterHealth& health, engine::CheckReport& report) {
            if (!(health.hitPoints > 0.0f && std::isfinite(health.hitPoints))) {
              report.Problem("hitPoints", "must be above 0, found " + std::to_string(health.hitPoints));
            }
            CheckPush(health.hitPush, "hitPush", report);
            CheckPush(health.blastPush, "blastPush", report);
            if (const engine::GameObject* ragdoll = health.deadReplacement.Get()) {
              // The template itself has to be inactive, so the search is told to include inactive
              // objects.
              if (ragdoll->GetComponentsInChildren<physics::Rigidbody>(true).empty()) {
                report.Problem("deadReplacement", "the ragdoll template \"" + ragdoll->name +
                                                      "\" has no rigid bodies to fall with");
              }
              if (ragdoll->activeSelf()) {
                report.Problem("deadReplacement", "the ragdoll template \"" + ragdoll->name +
                                                      "\" must be inactive (it would stand in the level)");
              }
            }
          });
    });

const Vector3 up{0.0f, 1.0f, 0.0f};

Vector3 Direction(const Vector3& v) {
  const float length = glm::length(v);
  // A vector too short to have a direction gives zero instead of a division by almost nothing; a
  // shot without direction then adds no speed.
  return length > 1e-6f ? v / length : Vector3(0.0f);
}

}  // namespace

void CharacterHealth::ApplyDamage(float amount, const Vector3& direction, const Vector3& attackerPosition,
                                  engine::Transform* attacker, bool playerAttack, bool explosion) {
  Damage(amount, direction, attackerPosition, attacker, playerAttack, explosion, {});
}

void CharacterHealth::Damage(float amount, const Vector3& direction, const Vector3& attackerPosition,
                             engine::Transform* attacker, bool playerAttack, bool explosion, std::string_view part) {
  // The negated comparison also turns away NaN, which would otherwise stick in the hit points and
  // keep them from ever testing as 0 or below.
  if (isDead || IsDestroyRequested() || !(amount > 0.0f)) return;
  hit.direction = direction;
  hit.attackerPosition = attackerPosition;
  hit.attacker = attacker ? &attacker->gameObject() : nullptr;
  hit.playerAttack = playerAttack;
  hit.explosion = explosion;
  hit.part = part;
  hit.time = engine::Time::timeAsDouble();
  hitPoints -= amount;
  // Exactly 0 is death: 100 points survive a hit of 60 with 40 left, and a second hit of 40 kills.
  if (hitPoints <= 0.0f) Die();
}

void CharacterHealth::Die() {
  if (isDead) return;
  // Set before the hook runs, so a hook that deals damage or calls Die again returns at once
  // instead of starting a second death.
  isDead = true;
  if (hooks().dying) hooks().dying(*this);
  ReleaseArrows();
  SpawnRagdoll();
  engine::Destroy(&gameObject());
}

void CharacterHealth::ReleaseArrows() {
  for (Arrow* arrow : gameObject().GetComponentsInChildren<Arrow>(true)) arrow->Release();
}

void CharacterHealth::SpawnRagdoll() {
  engine::GameObject* ragdollTemplate = deadReplacement.Get();
  if (!ragdollTemplate) return;
  engine::GameObject& ragdoll = SpawnStandIn(*ragdollTemplate, gameObject());
  if (!ragdoll.GetComponent<RagdollRest>()) ragdoll.AddComponent<RagdollRest>();
  spawned = &ragdoll;
  PushRagdoll(ragdoll);
}

void CharacterHealth::PushRagdoll(engine::GameObject& copy) const {
  const std::vector<physics::Rigidbody*> bodies = copy.GetComponentsInChildren<physics::Rigidbody>();
  // The time is still -1 when Die was called without any damage before it; the ragdoll then just
  // drops.
  if (hit.time < 0.0) return;
  if (hit.explosion) {
    // Away from the blast and upwards, the nearer bodies the harder.
    for (physics::Rigidbody* body : bodies) {
      const Vector3 away = body->transform().position() - hit.attackerPosition;
      // A body level with the blast heads about 0.86 outwards and 0.51 up, so a blastPush of 7
      // gives it roughly 6 and 3.6 m/s. One right at the centre has no outward direction and goes
      // straight up.
      const Vector3 heading = Direction(Direction(away) + up * 0.6f);
      body->AddForce(heading * blastPush, physics::ForceMode::VelocityChange);
    }
    return;
  }
  // A shot pushes the part it struck; the rest follows through the joints.
  const Vector3 heading = Direction(hit.direction);
  physics::Rigidbody* struck = nullptr;
  for (physics::Rigidbody* body : bodies) {
    if (!hit.part.empty() && body->gameObject().name == hit.part) struck = body;
  }
  if (!struck) {
    for (physics::Rigidbody* body : bodies) {
      if (body->gameObject().name == "Chest") struck = body;
    }
  }
  // Last resort when neither the hit part nor a "Chest" exists. With no bodies at all it stays
  // null, which is harmless as the loop below has nothing to visit.
  if (!struck && !bodies.empty()) struck = bodies.front();
  // The whole body topples along the shot too, turning about the feet (the higher a body, the
  // faster): a light part struck alone (a head shot) would leave the rest standing stiff on its
  // legs for a moment before it buckled.
  const float feet = copy.transform.position().y;
  for (physics::Rigidbody* body : bodies) {
    // With a hitPush of 4, a body 0.85 m above the feet has height 0.5 and gets 4 * 0.5 * 0.5 = 1
    // m/s, one at 1.7 m or higher gets 2, and the struck body gets the full 4 wherever it is.
    const float height = std::clamp((body->transform().position().y - feet) / standingHeight, 0.0f, 1.0f);
    body->AddForce(heading * (hitPush * (body == struck ? 1.0f : bodyShare * height)), physics::ForceMode::VelocityChange);
  }
}

}  // namespace fps
