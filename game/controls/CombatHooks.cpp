/*
 * Fills the hook slots of the player's vitals, the weapons and the water volumes with functions
 * that pass events on to GameManager and the flags in Constants. The slots are filled during
 * static initialisation, so the functions look up GameManager::instance when called and skip their
 * calls to it while there is none. Aim, itself one of the hooks, reads the crosshair that the
 * started hook stored on the weapon.
 */
#include "game/controls/CombatHooks.h"

#include "game/controls/InputControl.h"
#include "game/storage/ScreenObject.h"
#include "game/session/GameManager.h"
#include "game/storage/Constants.h"
#include "game/storage/DataManager.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Image.h"
#include "platform/fps/Layers.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/fps/WaterVolume.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"
#include "platform/physics/Physics.h"

namespace combat_hooks {
namespace {

constexpr float aimRange = 1000.0f;

// Without a DataManager the bonus is the default of a new PlayerData.
int ExtraHealth() { return DataManager::instance ? DataManager::instance->mData.extraHealth : PlayerData{}.extraHealth; }

void ReportHealth(fps::PlayerVitals& vitals) {
  // The cast drops the fraction, so 0.6 hit points are reported as 0.
  if (GameManager::instance) GameManager::instance->UpdatePlayerHealth(static_cast<int>(vitals.hitPoints));
}

bool IsGrenadeSlot(const fps::WeaponUnit& unit) {
  const fps::WeaponRack* rack = unit.gameObject().GetComponentInParent<fps::WeaponRack>();
  // A weapon with no rack above it counts as an ordinary gun, so drawing it turns automatic fire
  // on.
  return rack && unit.weaponNumber == rack->grenadeWeapon;
}

// The main camera: the one the weapon's rack sits under, found without a search of the world
// every frame; a rack elsewhere looks it up by its tag.
const engine::Transform* MainCameraView(const fps::WeaponUnit& unit) {
  const fps::WeaponRack* rack = unit.rack();
  if (const engine::Camera* camera = rack ? rack->viewCamera() : nullptr;
      camera && camera->gameObject().CompareTag("MainCamera")) {
    return &camera->transform();
  }
  const std::vector<engine::GameObject*> cameras = engine::World::current().FindGameObjectsWithTag("MainCamera");
  // Null makes Aim give up for this frame; of several tagged cameras the first one found is used.
  return cameras.empty() ? nullptr : &cameras.front()->transform;
}

// Searches depth first, an object before its children, so of several objects with the same name
// the first in that order is returned.
engine::GameObject* FindIn(engine::GameObject& object, std::string_view name) {
  if (object.name == name) return &object;
  for (engine::GameObject* child : object.children()) {
    if (engine::GameObject* found = FindIn(*child, name)) return found;
  }
  return nullptr;
}

void Fill() {
  fps::PlayerVitals::Hooks& player = fps::PlayerVitals::hooks();
  // Adds to the hit points already set: 100 with a bonus of 50 becomes 150.
  player.started = [](fps::PlayerVitals& vitals) { vitals.hitPoints += static_cast<float>(ExtraHealth()); };
  player.damaged = ReportHealth;
  player.healed = ReportHealth;
  player.died = [](fps::PlayerVitals&) {
    if (!GameManager::instance) return;
    HideObject(GameManager::instance->PlayerControls);
    GameManager::instance->OnLevelFail();
  };

  fps::WeaponUnit::Hooks& weapon = fps::WeaponUnit::hooks();
  weapon.starting = [](fps::WeaponUnit&) {
    // Both flags are shared by all weapons, so any weapon that starts clears them for the others
    // too.
    Constants::headShotDetect = false;
    Constants::fired = false;
  };
  // The world is searched once here, not on every aim step; a null result is allowed, as Aim
  // checks it before colouring.
  weapon.started = [](fps::WeaponUnit& unit) { unit.crossHair = FindNamed("Crosshair(Clone)"); };
  weapon.drawn = [](fps::WeaponUnit& unit) {
    if (!GameManager::instance) return;
    if (IsGrenadeSlot(unit)) {
      GameManager::instance->TurnAutoShootOff();
    } else {
      GameManager::instance->TurnAutoShootOn();
    }
  };
  weapon.ammoShown = [](fps::WeaponUnit& unit) {
    if (GameManager::instance) GameManager::instance->UpdateAmmoText(unit.bulletsLeft, unit.bulletsPerClip);
  };
  weapon.firing = [](fps::WeaponUnit&) { Constants::fired = true; };
  weapon.shotWithoutReload = [](fps::WeaponUnit& unit) {
    if (!GameManager::instance) return;
    GameManager::instance->UpdateGrenadeAmount(unit.ammo);
    // The amount is passed on before the out-of-grenades call, which needs both a count of exactly
    // 0 and the grenade slot.
    if (unit.ammo == 0 && IsGrenadeSlot(unit)) GameManager::instance->OnOutOfGreandes();
  };
  // Grenades picked up show on the HUD at once; the store learns of them with the next throw.
  weapon.ammoGiven = [](fps::WeaponUnit& unit) {
    if (GameManager::instance && IsGrenadeSlot(unit)) GameManager::instance->ShowGrenadeAmount(unit.ammo);
  };
  weapon.reloading = [](fps::WeaponUnit&) {
    if (GameManager::instance) GameManager::instance->SniperSensitivityController(1);
  };
  weapon.aiming = Aim;

  fps::WaterVolume::hooks().underwaterSound = [](fps::WaterVolume& water) {
    // The preference is read at each call, so a changed setting counts from the next sound on.
    if (Constants::GetSoundPref() == 1 && water.underwaterAudio) water.underwaterAudio->Play();
  };
}

// Filled before main, once: the framework reads the slots only while a level runs.
const bool filled = (Fill(), true);

}  // namespace

bool IsTargetTag(std::string_view tag) {
  // The comparison is exact and case-sensitive. Mines and cars are in the list, so automatic fire
  // opens on them as well.
  return tag == "Flesh" || tag == "Head" || tag == "Camera" || tag == "LandMine" || tag == "Car";
}

engine::GameObject* FindNamed(std::string_view name) {
  for (engine::GameObject* root : engine::World::current().Roots()) {
    if (engine::GameObject* found = FindIn(*root, name)) return found;
  }
  return nullptr;
}

void Aim(fps::WeaponUnit& unit) {
  // Cleared first, so that a frame without a camera does not keep the previous frame's hit.
  unit.hitEnemy.reset();
  const engine::Transform* main = MainCameraView(unit);
  if (!main) return;
  const engine::Transform& view = *main;
  unit.hitEnemy = physics::Physics::Raycast(view.position(), view.forward(), aimRange, fps::shotLayers);
  // A hit on something else, such as a wall, ends the step here but stays in hitEnemy for the
  // weapon to read.
  if (!unit.hitEnemy || !IsTargetTag(unit.hitEnemy->gameObject->tag)) return;
  if (unit.crossHair) {
    if (auto* reticle = unit.crossHair->GetComponent<engine::Image>()) reticle->color = {1.0f, 0.0f, 0.0f, 1.0f};
  }
  // Automatic fire: the weapon's own fire operation, which refuses what it cannot do (paused,
  // busy, reloading); grenades are never thrown on their own.
  if (InputControl::instance && InputControl::instance->autoShoot && !IsGrenadeSlot(unit)) unit.Fire();
}

}  // namespace combat_hooks
