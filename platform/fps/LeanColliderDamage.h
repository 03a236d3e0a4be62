#pragma once
#include "platform/engine/Component.h"

namespace fps {

// The damage relay of the player's lean collider: whatever hits it hurts the player, as damage
// with no attacker. Sits on the player object (or a child of it) beside or below PlayerVitals.
class LeanColliderDamage : public engine::Component {
 public:
  void ApplyDamage(float amount);
};

}  // namespace fps
