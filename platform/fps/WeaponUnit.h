#pragma once
#include <functional>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/physics/RaycastHit.h"

namespace fps {

class WeaponRack;

// One weapon of the player's rack: a gun, the knife (melee swing delay above 0) or the grenade
// slot (does not reload; a shot throws a grenade from the reserve).
//
// Hook slots: the game fills them once, when it registers its components; the framework calls
// each at its fixed point and works with it empty.
class WeaponUnit : public engine::Component {
 public:
  struct Hooks {
    // First and last steps of the weapon's Start.
    std::function<void(WeaponUnit&)> starting;
    std::function<void(WeaponUnit&)> started;
    // End of every initialisation by the rack (level start and each switch to this weapon).
    std::function<void(WeaponUnit&)> drawn;
    // Every frame with time running, after the framework's own ammunition display; not for
    // melee or unarmed weapons.
    std::function<void(WeaponUnit&)> ammoShown;
    // First step of every fire operation, also when it then does not shoot.
    std::function<void(WeaponUnit&)> firing;
    // After a shot and its kick, for a weapon that does not reload, once its reserve is lowered.
    std::function<void(WeaponUnit&)> shotWithoutReload;
    // First step of every reload sequence, before the check whether it may go ahead.
    std::function<void(WeaponUnit&)> reloading;
    // Every frame after every Update, before the weapon's own late steps, also while time is
    // stopped; the active weapon only.
    std::function<void(WeaponUnit&)> aiming;
    // The hit operation, for a collider on the non-player-character layer (13): before the
    // framework's damage calls, and after them (still inside that layer's branch).
    std::function<void(WeaponUnit&, const physics::RaycastHit&, const engine::Vector3& direction, bool secondRay)>
        npcLayerHit;
    std::function<void(WeaponUnit&, const physics::RaycastHit&, const engine::Vector3& direction, bool secondRay)>
        npcLayerDamaged;
    // The hit operation, after the layer branch and before the impact effects, any layer.
    std::function<void(WeaponUnit&, const physics::RaycastHit&, const engine::Vector3& direction, bool secondRay)>
        hitResolved;
  };
  static Hooks& hooks();

  // Values the game's rules read and write.
  bool haveWeapon = false;     // owned
  int weaponNumber = 0;        // slot number: position in the rack
  float damage = 10.0f;        // per hit
  float range = 100.0f;        // metres; damage falls off past the first half
  float shotSpread = 0.01f;    // accuracy: spread of a shot (radians at hip)
  int bulletsLeft = 0;         // rounds in the magazine
  int bulletsPerClip = 0;      // magazine capacity
  int ammo = 0;                // reserve (grenades left, for the grenade slot)
  bool doReload = true;        // reloads flag: false for the grenade slot
  float meleeSwingDelay = 0.0f;  // above 0 only for melee weapons
  bool unarmed = false;

  // Values of the framework's own.
  float fireRate = 0.1f;       // seconds between shots
  float reloadTime = 2.0f;
  bool semiAuto = false;       // one shot per press
  int projectileCount = 1;     // pellets per shot (shotgun)
  float zoomFieldOfView = 45.0f;
  float zoomSpreadFactor = 0.4f;

  // Game fields: the final-shot object and where it is spawned.
  engine::Handle<engine::GameObject> bulletTemplate;
  engine::Handle<engine::GameObject> bulletPos;
  // Game fields: this frame's aim-ray hit and the crosshair object.
  std::optional<physics::RaycastHit> hitEnemy;
  engine::Handle<engine::GameObject> crossHair;

  // The fire operation: refused while empty, busy or reloading (the firing slot still runs).
  void Fire();
  // Starts the reload sequence (the reloading slot runs first, whether or not it goes ahead).
  void Reload();
  // The hit operation for one collider a shot's ray reached; `secondRay` for the ray that a
  // thin cover or a body let through.
  void HitObject(const physics::RaycastHit& hit, const engine::Vector3& direction, bool secondRay);

  WeaponRack* rack() const;
  bool reloading() const;
};

}  // namespace fps
