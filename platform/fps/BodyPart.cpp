/*
 * Passes a hit on one body part to the character that owns it. ApplyDamage looks the owner up on
 * each call and adds the part's object name to the report; without a CharacterHealth on the object
 * or above it the hit is dropped.
 */
#include "platform/fps/BodyPart.h"

#include <cmath>
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/fps/CharacterHealth.h"

namespace fps {
namespace {
const engine::Registration<BodyPart> registration("BodyPart", [](engine::TypeBuilder<BodyPart>& type) {
  type.Field("damageMultiplier", &BodyPart::damageMultiplier)
      .Check([](const BodyPart& part, engine::CheckReport& report) {
        // NaN fails the first comparison and infinity the second, so both are reported along with
        // negative numbers; 0 passes.
        if (!(part.damageMultiplier >= 0.0f && std::isfinite(part.damageMultiplier))) {
          report.Problem("damageMultiplier", "must be 0 or more, found " + std::to_string(part.damageMultiplier));
        }
      });
});
}  // namespace

void BodyPart::ApplyDamage(float amount, const engine::Vector3& direction, const engine::Vector3& attackerPosition,
                           engine::Transform* attacker, bool playerAttack, bool explosion) {
  CharacterHealth* character = owner();
  if (!character) return;
  // With a multiplier of 2.5, a hit of 10 arrives as 25, but a blast of 10 stays 10.
  character->Damage(explosion ? amount : amount * damageMultiplier, direction, attackerPosition, attacker,
                    playerAttack, explosion, gameObject().name);
}

CharacterHealth* BodyPart::owner() const { return gameObject().GetComponentInParent<CharacterHealth>(); }

}  // namespace fps
