#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace fps {

class CharacterHealth;

// On a body-part collider of a character (tagged "Head" or "Flesh" by the scene): relays
// damage to the CharacterHealth on its object or a parent, times `damageMultiplier` (a head
// takes more than a leg). A blast has no aim, so it is relayed as it comes.
class BodyPart : public engine::Component {
 public:
  float damageMultiplier = 1.0f;

  void ApplyDamage(float amount, const engine::Vector3& direction, const engine::Vector3& attackerPosition,
                   engine::Transform* attacker, bool playerAttack, bool explosion);
  // The character it belongs to, or null.
  CharacterHealth* owner() const;
};

}  // namespace fps
