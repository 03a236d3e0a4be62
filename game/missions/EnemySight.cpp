/*
 * Polls for the player on a timer and passes a sighting on to the EnemyAi on the same object.
 * SeesPlayer uses the player handle that EnemyAi keeps, so without a soldier or a player it
 * reports false.
 */
#include "game/missions/EnemySight.h"

#include <cmath>

#include "game/missions/EnemyAi.h"
#include "game/missions/PlayerSight.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace {

const engine::Registration<EnemySight> registration("EnemySight", [](engine::TypeBuilder<EnemySight>& type) {
  type.Field("range", &EnemySight::range)
      .Field("interval", &EnemySight::interval)
      .Field("eyeHeight", &EnemySight::eyeHeight)
      .Check([](const EnemySight& sight, engine::CheckReport& report) {
        if (!(sight.interval > 0.0f && std::isfinite(sight.interval))) {
          report.Problem("interval", "must be above 0 seconds, found " + std::to_string(sight.interval));
        }
        if (!(sight.range >= 0.0f && std::isfinite(sight.range))) {
          report.Problem("range", "must be 0 or more metres, found " + std::to_string(sight.range));
        }
      });
});

}  // namespace

void EnemySight::Start() {
  nextLook = engine::Time::timeAsDouble() + engine::Random::Range(0.0f, interval);
}

void EnemySight::Update() {
  const double now = engine::Time::timeAsDouble();
  if (now < nextLook) return;
  // Counted from now, not from the due time, so a long frame causes no run of catch-up looks: due
  // at 10.0 but reached at 10.3, the next look comes at 12.8.
  nextLook = now + interval;
  if (!SeesPlayer()) return;
  // The kill rules disable EnemyAi on a soldier frozen for the final shot, and this test then
  // keeps him from attacking.
  if (EnemyAi* soldier = gameObject().GetComponent<EnemyAi>(); soldier && soldier->isActiveAndEnabled()) {
    soldier->Attack();
  }
}

bool EnemySight::SeesPlayer() const {
  const EnemyAi* soldier = gameObject().GetComponent<EnemyAi>();
  const engine::GameObject* player = soldier ? soldier->player.Get() : nullptr;
  return player && player_sight::Sees(gameObject(), eyeHeight, *player, range);
}
