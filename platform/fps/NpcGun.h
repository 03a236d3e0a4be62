#pragma once
#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace engine {
class Animator;
}

namespace fps {

// A framework soldier's rifle. Its brain aims it at a point every frame it has the target in
// view and pulls the trigger when it means to shoot; the gun fires in bursts at its rate, each
// round along a cone of spread that tightens the longer it has aimed and widens while the
// target moves. A round that reaches the player damages its PlayerVitals with the soldier as
// attacker; walls stop rounds. Each shot shows a muzzle flash and a tracer, plays its sound at
// the muzzle and sets the "Fire" trigger of the soldier's animator.
//
// The fire operation goes through the soldiers' hook slot (fps::npcHooks().frozen): while it
// says so, Fire does nothing.
class NpcGun : public engine::Component {
 public:
  // Where rounds leave (the muzzle's object); the gun's own object when not set.
  engine::Handle<engine::GameObject> muzzle;
  // Shown for a moment at each shot, if set (a flash model at the muzzle).
  engine::Handle<engine::GameObject> muzzleFlash;
  std::shared_ptr<const engine::AudioClip> shotSound;

  // Damage of one round to the player: a difficulty value.
  float damage = 4.0f;
  // Rounds a second within a burst.
  float fireRate = 6.0f;
  int burstMin = 3;
  int burstMax = 5;
  // Seconds between bursts.
  float burstPause = 1.2f;
  float range = 60.0f;
  // Half-angle of the cone in degrees when the aim is fresh, and once held for aimTime.
  float wideSpread = 7.0f;
  float tightSpread = 2.5f;
  float aimTime = 2.5f;
  // Degrees of spread added per metre a second the target moves across or along the aim.
  float movingSpread = 0.8f;
  // Divides the spread: 2 is twice as accurate. A difficulty value.
  float accuracy = 1.0f;
  // One round in this many draws a tracer.
  int tracerEvery = 2;

  // Follows the target: the aim tightens while it stays on it. Called every frame the brain
  // sees the target.
  void Aim(const engine::Vector3& point);
  // The target is lost: the next aim starts wide again.
  void Lower();
  // Pulls the trigger at the point aimed at: true when a round left this frame.
  bool Fire();
  // The current half-angle of the cone, in degrees.
  float Spread() const;
  bool aiming() const { return isAiming; }

  void Start() override;
  void Update() override;

 private:
  engine::Vector3 Muzzle() const;
  void Shoot(const engine::Vector3& from, const engine::Vector3& direction);
  void ShowShot(const engine::Vector3& from, const engine::Vector3& to, bool tracer);

  engine::Vector3 aimPoint{0.0f};
  engine::Vector3 lastAimPoint{0.0f};
  float aimedFor = 0.0f;
  float targetSpeed = 0.0f;
  bool isAiming = false;
  double nextShotTime = 0.0;
  int roundsLeftInBurst = 0;
  int roundsFired = 0;
  float flashLeft = 0.0f;
  engine::Handle<engine::Animator> animator;
};

}  // namespace fps
