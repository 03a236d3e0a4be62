/*
 * Sends a navigation agent after the player once he has been seen. The sight test and the new
 * destination run on a timer, while the animator gets the agent's speed on each update. Nothing
 * here clears `running`, so losing sight of the player does not end the chase.
 */
#include "game/missions/ChargeAtPlayer.h"

#include <cmath>

#include "game/missions/PlayerSight.h"
#include "platform/engine/Animator.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavAgent.h"

namespace {

const engine::Registration<ChargeAtPlayer> registration("ChargeAtPlayer", [](engine::TypeBuilder<ChargeAtPlayer>& type) {
  type.Field("player", &ChargeAtPlayer::player)
      .Field("sightRange", &ChargeAtPlayer::sightRange)
      .Field("retarget", &ChargeAtPlayer::retarget)
      .Field("eyeHeight", &ChargeAtPlayer::eyeHeight)
      .Field("runState", &ChargeAtPlayer::runState)
      .Check([](const ChargeAtPlayer& charge, engine::CheckReport& report) {
        // The negated test also catches NaN, for which every comparison is false. Infinity is
        // refused because the next target time would then never come.
        if (!(charge.retarget > 0.0f && std::isfinite(charge.retarget))) {
          report.Problem("retarget", "must be above 0 seconds, found " + std::to_string(charge.retarget));
        }
      });
});

}  // namespace

void ChargeAtPlayer::Start() {
  if (!player) player = player_sight::TaggedPlayer();
}

void ChargeAtPlayer::Update() {
  nav::NavAgent* agent = gameObject().GetComponent<nav::NavAgent>();
  if (!agent || !player) return;
  engine::Animator* animator = gameObject().GetComponentInChildren<engine::Animator>();
  const double now = engine::Time::timeAsDouble();
  if (now >= nextTarget) {
    // Counted from now, not from the previous target, so a long frame leads to one renewal instead
    // of several in a row. With 0.25, a renewal at 10.10 s makes the next one due at 10.35 s.
    nextTarget = now + retarget;
    if (!running && player_sight::Sees(gameObject(), eyeHeight, *player, sightRange)) {
      running = true;
      if (animator && !runState.empty()) animator->Play(runState);
    }
    if (running) agent->SetDestination(player->transform.position());
  }
  if (animator) animator->SetFloat("Speed", glm::length(agent->velocity()));
}
