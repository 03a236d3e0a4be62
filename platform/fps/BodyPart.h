#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace fps {

class CharacterHealth;

// On a body-part collider of a character (tagged "Head" or "Flesh" by the scene): relays
// damage to the CharacterHealth on a parent, times `damageMultiplier`.
class BodyPart : public engine::Component {
 public:
  float damageMultiplier = 1.0f;

  void ApplyDamage(float amount, const engine::Vector3& direction, const engine::Vector3& attackerPosition,
                   engine::Transform* attacker, bool playerAttack, bool explosion);
  CharacterHealth* owner() const;
};

}  // namespace fps
