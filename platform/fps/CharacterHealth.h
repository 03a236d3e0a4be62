#pragma once
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace fps {

// A framework character's hit points and death (soldiers, targets). Its body-part colliders
// relay damage to it with their multipliers. At death the ragdoll template is spawned in its
// place (Bullet bodies joined by cone-twist joints, named after the parts: "Chest", "Head", the
// arms and legs) and falls with the push of the killing hit.
class CharacterHealth : public engine::Component {
 public:
  struct Hooks {
    // First step of the death operation, before any of the framework's death steps.
    std::function<void(CharacterHealth&)> dying;
  };
  static Hooks& hooks();

  float hitPoints = 100.0f;
  // Inactive ragdoll template spawned at death (none: the object is simply removed).
  engine::Handle<engine::GameObject> deadReplacement;

  // Damage travelling along `direction` from `attackerPosition`. `playerAttack` marks the
  // player's weapons; `explosion` a blast.
  void ApplyDamage(float amount, const engine::Vector3& direction, const engine::Vector3& attackerPosition,
                   engine::Transform* attacker, bool playerAttack, bool explosion);
  void Die();
  bool dead() const { return isDead; }

 private:
  bool isDead = false;
};

}  // namespace fps
