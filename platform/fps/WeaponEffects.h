#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace fps {

// On the player: plays the framework's effects at a world position (the explosion of a fatal
// blast: flash, fireball, smoke, shock-wave sound and camera shake by distance).
class WeaponEffects : public engine::Component {
 public:
  void ExplosionEffect(const engine::Vector3& position);
};

}  // namespace fps
