#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"

namespace engine {
class MeshRenderer;
}

// An enemy soldier walking a fixed route (the path-follower on its object). It holds its fire
// until the player has fired; then an attack halts the walk, turns it to the player, flashes its
// muzzle and hurts the player, and two seconds of game time later it walks on at speed 2. Its
// death counts the kill, drops the arrows stuck in it as pickups, and leaves a ragdoll thrown
// away from the player. What calls the attack is the scene's wiring (EnemySight).
class EnemyAi : public engine::Component {
 public:
  // The player's body (carrying PlayerVitals); the object tagged "Player" when the scene leaves
  // it empty.
  engine::Handle<engine::GameObject> player;
  engine::Handle<engine::MeshRenderer> muzzleFlash;
  // The ragdoll spawned at death.
  engine::Handle<engine::GameObject> dead;
  engine::Handle<engine::GameObject> deadReplacement;
  bool explosionCheck = true;
  float damagePower = 10.0f;

  void Attack();
  // Counts the kill and replaces the soldier by its ragdoll; a soldier dies once.
  void Die();
  bool isDead() const { return dying; }

  void Start() override;

 private:
  engine::Sequence waitToMove(float t);
  void PushRagdoll(engine::GameObject& ragdoll, const engine::Vector3& soldierPosition) const;
  void ShowAiming(bool aiming) const;

  bool dying = false;
};
