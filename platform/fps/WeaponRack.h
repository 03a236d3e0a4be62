#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace engine {
class Camera;
}

namespace fps {

class InputRecord;
class LookState;
class Reticle;
class WeaponUnit;

// The player's ordered weapon list. Position 0 is the knife, the last entry the grenade slot;
// the rack draws one owned weapon at a time (the others' objects are inactive), moves to the
// next or previous owned weapon when the input record's weapon-change value turns above or
// below 0 (one step per change, no faster than `switchDelay`), selects by number, and throws a
// grenade at once on the grenade key (then draws the weapon in hand before again). Every
// initialisation of a weapon (WeaponUnit::Draw) ends at that weapon's `drawn` slot.
//
// The rack sits under the main camera; it reaches the player's input record and look state
// through the camera's CameraControl (its player object and view pivot).
class WeaponRack : public engine::Component {
 public:
  // Objects carrying a WeaponUnit, in rack order.
  std::vector<engine::Handle<engine::GameObject>> weaponOrder;
  // The slot number of the grenade weapon: its position, the last of weaponOrder.
  int grenadeWeapon = 0;
  // Position drawn in the first frame, once everything has started (when it is not owned then:
  // the first owned one).
  int firstWeapon = 0;
  // Game-time seconds between two switches.
  float switchDelay = 0.25f;
  // A text widget for the framework's own ammunition display ("12 / 48"), or none.
  engine::Handle<engine::GameObject> ammoDisplay;

  int currentWeapon() const { return current; }
  int count() const { return static_cast<int>(weaponOrder.size()); }
  WeaponUnit* CurrentUnit() const;
  WeaponUnit* UnitAt(int position) const;
  // Draws the weapon at that position when it is owned and not already drawn.
  void SelectWeapon(int position);
  // The next or previous owned weapon after the current one, wrapping round the list.
  void SelectNext();
  void SelectPrevious();
  // A pickup of a weapon: it becomes owned, with `rounds` more in reserve, and is drawn when it
  // was not owned before.
  void GiveWeapon(int position, int rounds);

  // The player's records and the view, or null when the scene has none.
  InputRecord* input() const;
  LookState* look() const;
  engine::Camera* viewCamera() const;
  Reticle* reticle() const;
  // The view's field of view when no weapon aims.
  float baseFieldOfView() const { return baseFov; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void FindPlayer();
  void ReadSelectionInput(const InputRecord& record);
  // Asks for a step (+1, -1) or, with `position` 0 or more, for that weapon.
  void Request(int step, int position);
  // The grenade key: draw the grenades, throw one, and go back to the weapon before.
  void QuickThrow();
  void Step(int direction);

  int current = -1;
  float lastWheel = 0.0f;
  int pendingStep = 0;
  int pendingPosition = -1;
  bool lastGrenadeHold = false;
  bool quickThrow = false;
  bool thrown = false;
  int quickReturn = -1;
  double nextSwitchTime = 0.0;
  mutable long long nextReticleSearch = 0;
  float baseFov = 60.0f;
  engine::Handle<InputRecord> inputRecord;
  engine::Handle<LookState> lookState;
  engine::Handle<engine::Camera> camera;
  mutable engine::Handle<Reticle> crosshair;
  // Each position's unit as last found on its object (asked for several times a frame).
  mutable std::vector<engine::Handle<WeaponUnit>> units;
};

}  // namespace fps
