#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"
#include "platform/fps/Noise.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
class AudioSource;
}

namespace fps {

class WeaponRack;
class WeaponViewModel;

// One weapon of the player's rack: a gun, the knife (melee swing delay above 0) or the grenade
// slot (does not reload; a shot throws a grenade from the reserve).
//
// A gun's shot is a ray from the main camera along the view, turned by the spread and cut at the
// range; a thin cover or a body lets one second ray through at reduced damage. Each collider a
// ray reaches gets the hit operation (HitObject). The shot kicks the view (pending recoil in the
// look state) and the first-person model, flashes the muzzle and is heard by soldiers.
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
    // After a pickup has added rounds (or grenades) to this weapon's reserve.
    std::function<void(WeaponUnit&)> ammoGiven;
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
  int weaponNumber = 0;        // slot number: position in the rack (the rack sets it)
  float damage = 10.0f;        // per shot (a shotgun's pellets share it)
  float range = 100.0f;        // metres; damage falls off past the first half
  float shotSpread = 0.01f;    // accuracy: half-angle of the shot cone at the hip, radians
  int bulletsLeft = 0;         // rounds in the magazine
  int bulletsPerClip = 0;      // magazine capacity
  int ammo = 0;                // reserve (grenades left, for the grenade slot)
  bool doReload = true;        // reloads flag: false for the grenade slot
  float meleeSwingDelay = 0.0f;  // above 0 only for melee weapons: seconds from swing to hit
  bool unarmed = false;

  // Values of the framework's own.
  float fireRate = 0.1f;       // seconds between shots (swings, throws)
  float reloadTime = 2.0f;     // seconds; per shell when reloadOneByOne
  bool reloadOneByOne = false; // shells go in one at a time; firing stops the reload
  bool semiAuto = false;       // one shot per press
  int projectileCount = 1;     // pellets per shot (shotgun)
  float zoomFieldOfView = 45.0f;
  float zoomSpreadFactor = 0.4f;  // spread while aiming, as a fraction of the hip spread
  float aimTime = 0.15f;       // seconds to raise or lower the sights (a melee weapon's guard)
  float drawTime = 0.4f;       // seconds from being drawn to being ready
  float kickUp = 1.0f;         // degrees the view climbs per shot
  float kickSide = 0.3f;       // degrees the view may swing sideways per shot, either way
  float penetration = 0.1f;    // metres of cover a shot goes through (bodies when above 0)
  float penetrationDamage = 0.5f;  // damage of the second ray, as a fraction
  float hitForce = 3.0f;       // impulse to a hit rigid body, newton-seconds per shot
  float noiseRadius = 60.0f;   // soldiers hear the shot within this many metres
  float throwSpeed = 14.0f;    // m/s of a thrown grenade
  std::shared_ptr<const engine::AudioClip> shotSound;
  std::shared_ptr<const engine::AudioClip> reloadSound;
  std::shared_ptr<const engine::AudioClip> emptySound;
  // Inactive template copied for each throw (the grenade slot).
  engine::Handle<engine::GameObject> grenadeTemplate;
  // Screen overlay shown while the sights are fully up, hiding the first-person model (sniper).
  engine::Handle<engine::GameObject> scopeOverlay;
  // The first-person model (by default the first one among the children).
  engine::Handle<WeaponViewModel> viewModel;

  // Game fields: the final-shot object and where it is spawned.
  engine::Handle<engine::GameObject> bulletTemplate;
  engine::Handle<engine::GameObject> bulletPos;
  // Game fields: this frame's aim-ray hit and the crosshair object.
  std::optional<physics::RaycastHit> hitEnemy;
  engine::Handle<engine::GameObject> crossHair;

  // The fire operation: refused while empty, busy, reloading, not owned or while time stands
  // still (the firing slot still runs). An empty magazine clicks and starts a reload.
  void Fire();
  // Starts the reload sequence (the reloading slot runs first, whether or not it goes ahead).
  void Reload();
  // The hit operation for one collider a shot's ray reached; `secondRay` for the ray that a
  // thin cover or a body let through.
  void HitObject(const physics::RaycastHit& hit, const engine::Vector3& direction, bool secondRay);
  // A pickup's rounds, into the reserve.
  void GiveAmmo(int rounds);
  // The initialisation the rack performs each time it draws this weapon (its object just
  // activated): ready after drawTime, the draw motion, then the `drawn` slot.
  void Draw();

  WeaponRack* rack() const { return owner.Get(); }
  bool reloading() const { return isReloading; }
  bool melee() const { return meleeSwingDelay > 0.0f; }
  // Not ready for a shot: drawing, between shots, swinging.
  bool busy() const;
  // How far the sights are up, 0 (hip) to 1 (aimed).
  float aimAmount() const { return aimBlend; }
  // The half-angle of the shot cone now, radians.
  float CurrentSpread() const;

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void ReadInput();
  void UpdateAim(float deltaTime);
  // The sights' effects: the view's field of view, the scope overlay, the model shown or not.
  void ApplyAim();
  // A melee weapon's guard: the player blocks melee blows while it is up.
  void Guard(bool up);
  void Kick();
  void UpdateKick(float deltaTime);
  void ShowAmmo();
  void Shoot();
  void Throw();
  engine::Sequence Swing();
  engine::Sequence ReloadSequence();
  bool CanReload() const;
  void StopReload();
  void PlayEmpty();
  void Play(const std::shared_ptr<const engine::AudioClip>& clip);
  void EmitNoise(Noise::Kind kind, float radius) const;
  engine::Vector3 ShotDirection(const engine::Vector3& forward, const engine::Vector3& right,
                                const engine::Vector3& up) const;
  // The damage of one ray that travelled `distance` metres, before penetration.
  float DamageAt(float distance) const;
  void DamageTarget(const physics::RaycastHit& hit, const engine::Vector3& direction, float amount);
  // The grenade slot with nothing left to throw.
  bool OutOfThrows() const;

  engine::Handle<WeaponRack> owner;
  engine::Handle<engine::AudioSource> audio;
  bool isReloading = false;
  engine::SequenceId reloadSequence = 0;
  double readyTime = 0.0;      // game time from which the next shot may go
  double drawnAt = 0.0;        // game time at which the draw is over
  double lastEmptyClick = -1.0;
  double pressTime = -1.0;     // a semi-automatic press still waiting for the weapon to be ready
  bool lastFireHold = false;
  bool lastReloadPress = false;
  bool aimWanted = false;
  bool fovChanged = false;
  float aimBlend = 0.0f;
  float bloom = 0.0f;          // extra spread from shots in quick succession, radians
  float lastInputY = 0.0f;
  engine::Vector2 kickTarget{0.0f};   // transient view kick still to recover (degrees)
  engine::Vector2 kickApplied{0.0f};  // the part of it written into the look state so far
};

}  // namespace fps
