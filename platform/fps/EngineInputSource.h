#pragma once
#include "platform/engine/Handle.h"
#include "platform/fps/InputRecord.h"

namespace fps {

class PlayerVitals;

// Fills the input record every frame from the engine's named inputs and the on-screen axes, so
// the framework plays and is tested on its own (the game's own input component takes its place
// in the campaign scenes). Put it first on the player object.
//
// - The movement stick ("Horizontal", "Vertical") goes through the record's dead zone and adds to
//   the direction keys ("Left", "Right", "Forward", "Back"), each axis held within [-1, 1].
// - Look: the raw engine axes "Mouse X" / "Mouse Y" (the captured mouse) plus the look pad's
//   per-frame drag, both as they come: a linear response keeps small aiming drags.
// - Fire, aim, reload, crouch, jump and the weapon change come from on-screen buttons through
//   the methods below, or from the inputs "Fire", "Aim", "Reload", "Crouch", "Jump" and "Weapon
//   Change" (keys and pad); sprint is on from the start (the stick's full deflection runs) and
//   "Walk" holds it off.
// - The other buttons ("Use", "Throw Grenade", "Select Weapon 1", ...) and the direction pad
//   ("Xbox Dpad X", "Xbox Dpad Y") fill their fields as the record describes.
// While the player is missing or restarting, fire is let go and nothing else changes.
class EngineInputSource : public InputRecord {
 public:
  // On-screen buttons bind these to press (true) and release (false).
  void Fire(bool held) { fireButton = held; }
  void Zoom(bool held) { zoomButton = held; }
  void Reload(bool held) { reloadButton = held; }
  void Sprint(bool on) { sprintButton = on; }
  void Crouch(bool held) { crouchButton = held; }
  void Jump(bool held);
  void AutoShoot(bool on) { autoShoot = on; }
  void GunChange(float change) { gunChange = change; }

  void Start() override;
  void Update() override;

 private:
  engine::Handle<PlayerVitals> vitals;
  bool fireButton = false;
  bool zoomButton = false;
  bool reloadButton = false;
  bool sprintButton = true;
  bool crouchButton = false;
  bool jumpButton = false;
  bool jumpQueued = false;  // a jump button press not read yet
  float gunChange = 0.0f;
};

}  // namespace fps
