#include "game/missions/KillRules.h"

#include <string>

#include "game/missions/CameraHandler.h"
#include "game/missions/EnemyAi.h"
#include "game/missions/FinalShot.h"
#include "game/missions/LevelDirector.h"
#include "game/missions/TruckHandler.h"
#include "game/session/GameManager.h"
#include "game/storage/Constants.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Log.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/ExplosiveProp.h"
#include "platform/fps/NpcHooks.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/RaycastHit.h"

namespace kill_rules {
namespace {

using engine::Vector3;

constexpr float headShotDamage = 1000.0f;

bool IsCampaign(const std::string& mode) { return mode == "Desert" || mode == "City"; }

// The conditions of the objective check, so that a kill asks for it only when it is the one that
// completes the mission.
bool CompletesMission(const std::string& mode) {
  const bool common = Constants::killCounter == Constants::totalEnemies && Constants::prisonersClear &&
                      Constants::computerHackingCleared;
  if (mode == "Desert") return common;
  if (mode == "City") return common && Constants::cargoCleared;
  return false;
}

void ReportKill(const std::string& mode) {
  if (LevelDirector* director = GameManager::RunningDirector()) director->UpdateEnemiesKilled();
  if (CompletesMission(mode) && GameManager::instance) GameManager::instance->CheckObjectiveClearance();
}

// The kill count, at the start of a framework soldier's death.
void CountKill(fps::CharacterHealth&) {
  const std::string mode = Constants::GetMode();
  if (!IsCampaign(mode)) return;
  ++Constants::killCounter;
  ReportKill(mode);
}

// A shot on the non-player-character layer, before the framework's damage: its tagged targets.
void HitTarget(fps::WeaponUnit&, const physics::RaycastHit& hit, const Vector3&, bool) {
  engine::GameObject& object = *hit.gameObject;
  if (object.CompareTag("Camera")) {
    object.tag = "Untagged";
    if (CameraHandler* camera = object.GetComponent<CameraHandler>()) camera->DestroyCamera();
  }
  if (object.CompareTag("Car")) {
    object.tag = "Untagged";
    if (TruckHandler* truck = object.GetComponent<TruckHandler>()) truck->DestroyTruck();
  }
  if (object.CompareTag("LandMine")) object.tag = "Untagged";
}

// The last enemy of a City level: frozen where he stands, and the final shot sent at him.
void StartFinalShot(fps::WeaponUnit& unit, const physics::RaycastHit& hit, path::PathFollower& route,
                    EnemyAi& soldier) {
  route.Stop();
  soldier.SetEnabled(false);
  const engine::GameObject* bulletTemplate = unit.bulletTemplate.Get();
  const Vector3 muzzle = unit.bulletPos ? unit.bulletPos->transform.position() : unit.transform().position();
  if (bulletTemplate) {
    engine::GameObject* bullet = engine::Instantiate(*bulletTemplate);
    bullet->transform.SetPosition(muzzle);
    bullet->transform.SetRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    if (FinalShot* shot = bullet->GetComponent<FinalShot>()) shot->Follow(soldier, hit.point);
    bullet->SetActive(true);
  } else {
    // Without it the level could never end: the soldier falls at once.
    engine::Log("Final shot: the weapon \"" + unit.gameObject().Path() + "\" has no bulletTemplate; the last soldier falls at once");
    FinishSoldier(soldier);
  }
  engine::GameObject& object = *hit.gameObject;
  engine::Animator* animator = nullptr;
  if (object.CompareTag("Head")) {
    animator = object.GetComponentInParent<engine::Animator>();
  } else if (object.CompareTag("Flesh")) {
    animator = object.GetComponentInChildren<engine::Animator>();
  }
  if (animator) animator->Stop();
  Constants::headShotDetect = true;
}

// The same shot after the framework's damage: a path-walking soldier dies of any hit.
void HitPathWalker(fps::WeaponUnit& unit, const physics::RaycastHit& hit, const Vector3&, bool) {
  path::PathFollower* route = path::PathFollower::Find(*hit.gameObject);
  EnemyAi* soldier = hit.gameObject->GetComponentInParent<EnemyAi>();
  if (!route || !soldier || soldier->isDead()) return;
  const std::string mode = Constants::GetMode();
  if (mode == "City" && Constants::killCounter == Constants::totalEnemies - 1) {
    StartFinalShot(unit, hit, *route, *soldier);
    return;
  }
  route->Stop();
  soldier->Die();
  soldier->SetEnabled(false);
  ReportKill(mode);
}

Vector3 ViewPosition(const fps::WeaponUnit& unit) {
  const engine::Camera* view = unit.rack() ? unit.rack()->viewCamera() : nullptr;
  return view ? view->transform().position() : unit.transform().position();
}

// The head-shot rule, after the layer branch, for a shot's first ray on any layer.
void HeadShot(fps::WeaponUnit& unit, const physics::RaycastHit& hit, const Vector3& direction, bool secondRay) {
  engine::GameObject& object = *hit.gameObject;
  if (secondRay || !object.CompareTag("Head")) return;
  object.tag = "Untagged";
  if (GameManager::instance) GameManager::instance->OnHeadShotCall();
  if (path::PathFollower* route = path::PathFollower::Find(object)) {
    route->Stop();
    if (EnemyAi* soldier = object.GetComponentInParent<EnemyAi>()) soldier->SetEnabled(false);
  } else if (fps::CharacterHealth* health = object.GetComponentInParent<fps::CharacterHealth>()) {
    health->ApplyDamage(headShotDamage, direction, ViewPosition(unit), &unit.transform(), true, false);
  }
  ++Constants::headShotCounter;
}

// A vehicle prop tagged "Car" counts as a kill at its first damage, after the framework's.
void CarDamaged(fps::ExplosiveProp& prop, float) {
  engine::GameObject& object = prop.gameObject();
  if (!object.CompareTag("Car")) return;
  object.tag = "Untagged";
  engine::Log("HO RHI HAI............");
  ++Constants::killCounter;
  ReportKill(Constants::GetMode());
}

// A blast reaching a collider on the non-player-character layer: path walkers die of it and
// take none of the framework's damage.
void BlastReached(fps::ExplosiveProp& prop, engine::Collider& collider, const physics::RaycastHit& reached, float amount) {
  engine::GameObject& object = collider.gameObject();
  if (!path::PathFollower::Find(object)) prop.DamageCharacter(collider, amount);
  if (!object.GetComponent<path::PathFollower>()) return;
  EnemyAi* soldier = object.GetComponent<EnemyAi>();
  const bool killed = soldier && !soldier->isDead();
  if (soldier) soldier->Die();
  engine::GameObject& struck = reached.gameObject ? *reached.gameObject : object;
  if (path::PathFollower* route = path::PathFollower::Find(struck)) route->Stop();
  if (EnemyAi* walker = struck.GetComponentInParent<EnemyAi>()) walker->SetEnabled(false);
  if (killed) ReportKill(Constants::GetMode());
}

void Fill() {
  fps::CharacterHealth::hooks().dying = CountKill;
  fps::WeaponUnit::Hooks& weapon = fps::WeaponUnit::hooks();
  weapon.npcLayerHit = HitTarget;
  weapon.npcLayerDamaged = HitPathWalker;
  weapon.hitResolved = HeadShot;
  fps::ExplosiveProp::Hooks& prop = fps::ExplosiveProp::hooks();
  prop.damaged = CarDamaged;
  prop.npcBlast = BlastReached;
  fps::npcHooks().frozen = [] { return Constants::headShotDetect; };
}

// Filled before main, once: the framework reads the slots only while a level runs.
const bool filled = (Fill(), true);

}  // namespace

void ReportKill() { ReportKill(Constants::GetMode()); }

void FinishSoldier(EnemyAi& soldier) {
  if (soldier.isDead()) return;
  soldier.Die();
  ReportKill();
}

}  // namespace kill_rules
