#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"

namespace fps {

// Something that blows up when its hit points run out (barrels, vehicles, mines; grenades use
// the same blast): explosion effect, damage by distance to what the blast can reach, impulses,
// chain reactions, and the wrecked model left behind. May be removed at run time (a defused
// mine loses it): a removed prop takes no damage and never detonates, and a chain reaction on
// its way to it ends with it.
//
// The blast, from `blastCenter`: every solid collider within `blastRadius` is logged as
// "COLLIDERS: " and its text form (Describe), nearest first. A ray from the centre must reach
// it past everything else but the prop itself (a wall shields what is behind it); its share
// of `blastDamage` falls from all of it at the centre to none at the radius, and a share of
// at least 1 is dealt by layer: on the non-player-character layer (13) the `npcBlast` slot,
// when filled, stands in for the framework's damage to the collider's CharacterHealth; then,
// on every layer, the framework's damage to a CharacterHealth (once per character a blast),
// a BodyPart, the player's PlayerVitals, and another ExplosiveProp, which takes its share
// after `chainDelay` plus the time the fire front needs to get there, so a stack of barrels
// goes off as a ripple. Every body reached is pushed away (and up) by up to `blastForce`.
// Soldiers hear every blast (Noise).
class ExplosiveProp : public engine::Component {
 public:
  struct Hooks {
    // Last step of the damage operation, after the hit points are lowered and, the first time
    // they reach 0, the detonation has started.
    std::function<void(ExplosiveProp&, float amount)> damaged;
    // In the blast's branch for colliders on the non-player-character layer (13): when set, it
    // replaces the framework's damage to the collider's CharacterHealth (which the game may
    // still ask for with DamageCharacter). `reached` is the ray that found the collider;
    // `amount` its share of the blast.
    std::function<void(ExplosiveProp&, engine::Collider& collider, const physics::RaycastHit& reached, float amount)>
        npcBlast;
  };
  static Hooks& hooks();

  static constexpr int npcLayer = 13;

  float hitPoints = 50.0f;
  float blastRadius = 8.0f;   // metres
  float blastDamage = 200.0f;  // at the centre
  float blastForce = 25.0f;    // newton-seconds at the centre
  // The blast's centre in the object's space (models stand on their origin).
  engine::Vector3 blastCenter{0.0f, 0.5f, 0.0f};
  // Seconds a neighbouring prop waits before the blast reaches it, besides the shock wave's way.
  float chainDelay = 0.12f;
  // Size of the explosion effect (1 a barrel).
  float effectScale = 1.0f;
  // The shock wave's sound; without one the built-in "explosion".
  std::shared_ptr<const engine::AudioClip> explosionSound;
  // Shown in place of the intact model once it has blown up (inactive until then).
  engine::Handle<engine::GameObject> wreck;
  engine::Handle<engine::GameObject> intact;

  // Lowers the hit points; the first time they reach 0 the prop detonates. Ends with the
  // `damaged` slot. A negative or non-number amount is nothing.
  void ApplyDamage(float amount);
  void Detonate();
  bool detonated() const { return exploded; }

  // The framework's blast damage to the CharacterHealth on the collider's object, at most once
  // per character in one blast.
  void DamageCharacter(engine::Collider& collider, float amount);

  // How a collider is named in the blast's log: its object's path and its type,
  // e.g. "Range/Soldier/Head (SphereCollider)".
  static std::string Describe(const engine::Collider& collider);

 private:
  void Blast();
  // Whether a ray from the blast's centre gets to the collider before anything but the prop
  // itself; `ray` is where it got to.
  bool Reaches(engine::Collider& collider, physics::RaycastHit& ray) const;
  bool Own(const engine::GameObject& object) const;
  void Strike(engine::Collider& collider, const physics::RaycastHit& ray, float share);
  void Push(engine::Collider& collider, const physics::RaycastHit& ray, float nearness);
  engine::Sequence TakeAfter(float amount, float delay);
  bool Removed() const;

  bool exploded = false;
  // What this blast has already struck, so a character with many colliders is hit once.
  std::vector<const void*> struck;
  engine::Vector3 blastPoint{0.0f};
};

}  // namespace fps
