#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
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
  // Inactive ragdoll template spawned at death (none: the object is simply removed). The load
  // refuses a template without rigid bodies.
  engine::Handle<engine::GameObject> deadReplacement;
  // Speed in metres a second the killing shot gives the body it struck (the ragdoll body named
  // after the hit part, else "Chest"), and a share of it to every other body, so the fall
  // follows the hit.
  float hitPush = 4.0f;
  // Speed a killing blast gives every ragdoll body, away from the blast and upwards.
  float blastPush = 7.0f;

  // What the last damage was, for the character's own reactions (turning to the attacker).
  struct Hit {
    engine::Vector3 direction{0.0f};
    engine::Vector3 attackerPosition{0.0f};
    engine::Handle<engine::GameObject> attacker;
    bool playerAttack = false;
    bool explosion = false;
    // The body part's object name ("Head", "LeftThigh"...); empty for the character itself.
    std::string part;
    double time = -1.0;  // game time; below 0 before the first hit
  };
  const Hit& lastHit() const { return hit; }

  // Damage travelling along `direction` from `attackerPosition`. `playerAttack` marks the
  // player's weapons; `explosion` a blast. Ignored once dead, and for an amount that is not
  // above 0; the character dies when its hit points reach 0.
  void ApplyDamage(float amount, const engine::Vector3& direction, const engine::Vector3& attackerPosition,
                   engine::Transform* attacker, bool playerAttack, bool explosion);
  // The death: the `dying` slot, then the arrows stuck in the character drop, the ragdoll takes
  // its place with the last hit's push, and the object is destroyed. Runs once.
  void Die();
  bool dead() const { return isDead; }
  // The ragdoll spawned at death, while it exists.
  engine::GameObject* ragdoll() const { return spawned.Get(); }

 private:
  friend class BodyPart;

  // The damage, struck on the body part of that name (empty: the character itself).
  void Damage(float amount, const engine::Vector3& direction, const engine::Vector3& attackerPosition,
              engine::Transform* attacker, bool playerAttack, bool explosion, std::string_view part);
  void ReleaseArrows();
  void SpawnRagdoll();
  void PushRagdoll(engine::GameObject& copy) const;

  bool isDead = false;
  Hit hit;
  engine::Handle<engine::GameObject> spawned;
};

}  // namespace fps
