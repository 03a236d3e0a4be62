/*
 * Carries out a soldier's attack and death when other code calls for them. Attack pauses the
 * route, shows the shot and damages the player, while a sequence started alongside it waits two
 * seconds and then resumes the walk and clears the flash and pose. Die sets a flag that blocks
 * later attacks and deaths, adds to the shared kill counter and swaps the soldier for a pushed
 * ragdoll. Constants::fired gates every attack.
 */
#include "game/missions/EnemyAi.h"

#include <cmath>

#include "game/missions/PlayerSight.h"
#include "game/storage/Constants.h"
#include "platform/engine/Animator.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Random.h"
#include "platform/fps/Arrow.h"
#include "platform/fps/LeanColliderDamage.h"
#include "platform/fps/StandIn.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Rigidbody.h"

namespace {

const engine::Registration<EnemyAi> registration("EnemyAi", [](engine::TypeBuilder<EnemyAi>& type) {
  type.Field("player", &EnemyAi::player)
      .Field("muzzleFlash", &EnemyAi::muzzleFlash)
      .Field("deadReplacement", &EnemyAi::deadReplacement)
      .Field("explosionCheck", &EnemyAi::explosionCheck)
      .Field("damagePower", &EnemyAi::damagePower)
      .Method("Attack", &EnemyAi::Attack)
      .Method("Die", &EnemyAi::Die)
      .Check([](const EnemyAi& soldier, engine::CheckReport& report) {
        // The negated comparison also catches NaN, which fails any comparison; isfinite catches
        // infinity.
        if (!(soldier.damagePower >= 0.0f && std::isfinite(soldier.damagePower))) {
          report.Problem("damagePower", "must be 0 or more hit points, found " + std::to_string(soldier.damagePower));
        }
        if (const engine::GameObject* ragdoll = soldier.deadReplacement.Get(); ragdoll && ragdoll->activeSelf()) {
          report.Problem("deadReplacement",
                         "the ragdoll template \"" + ragdoll->name + "\" must be inactive (it would stand in the level)");
        }
      });
});

using engine::Vector3;

constexpr float resumeSpeed = 2.0f;
// The blast rule aims from below the player, so the ragdoll flies up as well as away.
constexpr float blastDepth = 2.5f;
constexpr float blastPushLeast = 4.5f;
constexpr float blastPushMost = 7.5f;
constexpr float shotPush = 10.0f;

Vector3 Direction(const Vector3& v) {
  // A near-zero vector yields no direction, hence no push, instead of a division by zero.
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : Vector3(0.0f);
}

}  // namespace

void EnemyAi::Start() {
  if (!player) player = player_sight::TaggedPlayer();
}

void EnemyAi::Attack() {
  if (!Constants::fired || dying) return;
  // Started before the target is looked up, so an attack that finds no player still gets its
  // route, flash and pose restored.
  StartSequence(waitToMove(2.0f));
  path::PathFollower* route = gameObject().GetComponent<path::PathFollower>();
  if (route) route->Pause();
  engine::GameObject* target = player.Get();
  if (target) transform().LookAt(target->transform.position());
  if (muzzleFlash) muzzleFlash->gameObject().SetActive(true);
  ShowAiming(true);
  if (!target) return;
  if (auto* vitals = target->GetComponent<fps::PlayerVitals>()) vitals->ApplyDamage(damagePower, &transform(), false);
  if (auto* relay = target->GetComponent<fps::LeanColliderDamage>()) relay->ApplyDamage(damagePower);
}

engine::Sequence EnemyAi::waitToMove(float t) {
  co_await engine::Seconds{t};
  if (path::PathFollower* route = gameObject().GetComponent<path::PathFollower>()) {
    route->Resume();
    route->ChangeSpeed(resumeSpeed);
  }
  if (muzzleFlash) muzzleFlash->gameObject().SetActive(false);
  ShowAiming(false);
}

void EnemyAi::ShowAiming(bool aiming) const {
  engine::Animator* animator = gameObject().GetComponentInChildren<engine::Animator>();
  if (!animator) return;
  animator->SetBool("Aiming", aiming);
  // The trigger goes with the raised pose only; lowering it must not fire again.
  if (aiming) animator->SetTrigger("Fire");
}

void EnemyAi::Die() {
  if (dying) return;
  // Set before the count and the spawn, so a repeated call adds neither a second kill nor a second
  // ragdoll.
  dying = true;
  ++Constants::killCounter;
  const Vector3 soldierPosition = transform().position();
  if (engine::GameObject* ragdollTemplate = deadReplacement.Get()) {
    // The arrows sit below the soldier's object, so they are released before it is destroyed.
    for (fps::Arrow* arrow : gameObject().GetComponentsInChildren<fps::Arrow>(true)) arrow->Release();
    engine::GameObject& ragdoll = fps::SpawnStandIn(*ragdollTemplate, gameObject());
    dead = &ragdoll;
    PushRagdoll(ragdoll, soldierPosition);
  }
  engine::Destroy(&gameObject());
}

void EnemyAi::PushRagdoll(engine::GameObject& ragdoll, const Vector3& soldierPosition) const {
  // Without a player there is no direction to push in, and the ragdoll is left unpushed.
  if (!player) return;
  const Vector3 playerPosition = player->transform.position();
  for (physics::Rigidbody* body : ragdoll.GetComponentsInChildren<physics::Rigidbody>()) {
    if (explosionCheck) {
      const Vector3 below = playerPosition + Vector3(0.0f, -blastDepth, 0.0f);
      // Strength is drawn anew for each body. For a soldier 10 m away on level ground the
      // direction is about 0.97 outward and 0.24 up, so a strength of 6 gives roughly 5.8 and 1.5.
      const float strength = engine::Random::Range(blastPushLeast, blastPushMost);
      body->AddForce(Direction(soldierPosition - below) * strength, physics::ForceMode::Impulse);
    } else if (body->gameObject().name == "Chest") {
      // Only a body named "Chest" takes this push, straight along the line from player to soldier.
      body->AddForce(Direction(soldierPosition - playerPosition) * shotPush, physics::ForceMode::Impulse);
    }
  }
}
