#pragma once
#include <functional>

#include "platform/physics/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/physics/RaycastHit.h"

namespace fps {

// Something that blows up when its hit points run out (barrels, vehicles, mines; grenades use
// the same blast): explosion effect, damage by distance to what the blast can reach, impulses,
// chain reactions, and the wrecked model left behind. May be removed at run time (a defused
// mine loses it).
class ExplosiveProp : public engine::Component {
 public:
  struct Hooks {
    // Last step of the damage operation, after the hit points are lowered and, the first time
    // they reach 0, the detonation has started.
    std::function<void(ExplosiveProp&, float amount)> damaged;
    // In the blast's branch for colliders on the non-player-character layer (13): when set, it
    // replaces the framework's damage to the collider's CharacterHealth. `reached` is the ray
    // that found the collider; `amount` its share of the blast.
    std::function<void(ExplosiveProp&, engine::Collider& collider, const physics::RaycastHit& reached, float amount)>
        npcBlast;
  };
  static Hooks& hooks();

  float hitPoints = 50.0f;
  float blastRadius = 8.0f;
  float blastDamage = 200.0f;
  float blastForce = 25.0f;
  // Shown in place of the intact model once it has blown up (inactive until then).
  engine::Handle<engine::GameObject> wreck;
  engine::Handle<engine::GameObject> intact;

  void ApplyDamage(float amount);
  void Detonate();
  bool detonated() const { return exploded; }

 private:
  bool exploded = false;
};

}  // namespace fps
