/*
 * Merges the engine's named inputs, the on-screen axes and the on-screen buttons into the
 * inherited input record. The button methods store their state between frames, and Update combines
 * it with the matching key or pad input, so that letting go of one does not end a hold by the
 * other. A jump press is queued as well, because it can begin and end between two updates. Update
 * fills the record only while the PlayerVitals that Start looked up on the same object is there
 * and not restarting.
 */
#include "platform/fps/EngineInputSource.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/touch/OnScreenControls.h"

namespace fps {
namespace {

const engine::Registration<EngineInputSource> registration(
    "EngineInputSource", [](engine::TypeBuilder<EngineInputSource>& type) {
      type.Inherit<InputRecord>()
          .Method("Fire", &EngineInputSource::Fire)
          .Method("Zoom", &EngineInputSource::Zoom)
          .Method("Reload", &EngineInputSource::Reload)
          .Method("Sprint", &EngineInputSource::Sprint)
          .Method("Crouch", &EngineInputSource::Crouch)
          .Method("Jump", &EngineInputSource::Jump)
          .Method("AutoShoot", &EngineInputSource::AutoShoot)
          .Method("GunChange", &EngineInputSource::GunChange);
    });

// A number rather than a bool, so that opposite keys held together cancel out when subtracted.
float Held(const engine::Input& input, const char* button) { return input.GetButton(button) ? 1.0f : 0.0f; }

// One axis of the direction pad: holds follow the sign, a press lasts the first frame of a hold,
// and the latches remember that it was read.
struct PadAxis {
  // References into the record, so Read writes straight to its fields. The initialisers in Update
  // must keep this order: holds, presses, latches, with the negative side first in each pair.
  bool& negativeHold;
  bool& positiveHold;
  bool& negativePress;
  bool& positivePress;
  bool& negativeLatch;
  bool& positiveLatch;

  // With the axis at 1 for three frames, positivePress is true, false, false, while positiveHold
  // stays true. Each side clears the other's latch, so a flip from one to the other without
  // passing 0 still counts as a new press.
  void Read(float value) const {
    if (value > 0.0f) {
      negativeLatch = negativeHold = false;
      positiveHold = true;
      positivePress = !positiveLatch;
      positiveLatch = true;
    } else if (value < 0.0f) {
      positiveLatch = positiveHold = false;
      negativeHold = true;
      negativePress = !negativeLatch;
      negativeLatch = true;
    } else {
      negativeHold = positiveHold = negativePress = positivePress = negativeLatch = positiveLatch = false;
    }
  }
};

}  // namespace

// Queues only on the change from released to held, so repeated calls with true give one jump.
// Release leaves the queue alone, which lets a tap shorter than a frame reach the next Update.
void EngineInputSource::Jump(bool held) {
  if (held && !jumpButton) jumpQueued = true;
  jumpButton = held;
}

void EngineInputSource::Start() { vitals = gameObject().GetComponent<PlayerVitals>(); }

void EngineInputSource::Update() {
  const engine::Input& input = engine::Input::current();
  const touch::OnScreenControls& screen = touch::OnScreenControls::current();
  // The queue is dropped as well, or a jump pressed during a restart would go off once it ends.
  if (!vitals || vitals->restarting) {
    fireHold = false;
    jumpQueued = false;
    return;
  }

  leftHold = input.GetButton("Left");
  rightHold = input.GetButton("Right");
  forwardHold = input.GetButton("Forward");
  backHold = input.GetButton("Back");
  moveXButton = Held(input, "Right") - Held(input, "Left");
  moveYButton = Held(input, "Forward") - Held(input, "Back");
  // Only the stick passes through the dead zone; the keys are exactly -1, 0 or 1.
  moveInput = DeadZone(engine::Vector2(screen.GetAxis("Horizontal"), screen.GetAxis("Vertical")), deadzone);
  lookInput = engine::Vector2(screen.GetAxis("Mouse X"), screen.GetAxis("Mouse Y"));
  // A key at 1 plus a stick at 0.6 is held to 1. The limit is per axis, so two keys give the
  // diagonal (1, 1), which is longer than 1.
  moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
  moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
  lookX = input.GetAxisRaw("Mouse X") + lookInput.x;
  lookY = input.GetAxisRaw("Mouse Y") + lookInput.y;

  // Left and down go first, as the negative side of their axes.
  PadAxis{xboxDpadLeftHold, xboxDpadRightHold, xboxDpadLeftPress, xboxDpadRightPress, xbdpLstate, xbdpRstate}.Read(
      input.GetAxisRaw("Xbox Dpad X"));
  PadAxis{xboxDpadDownHold, xboxDpadUpHold, xboxDpadDownPress, xboxDpadUpPress, xbdpDstate, xbdpUstate}.Read(
      input.GetAxisRaw("Xbox Dpad Y"));

  fireHold = fireButton || input.GetButton("Fire");
  zoomHold = zoomButton || input.GetButton("Aim");
  reloadPress = reloadButton || input.GetButton("Reload");
  crouchHold = crouchButton || input.GetButton("Crouch");
  // "Walk" is tested last and so overrides both the button and the key.
  sprintHold = (sprintButton || input.GetButton("Sprint")) && !input.GetButton("Walk");
  // Without the key, the value last given to GunChange stays in the record until another call
  // replaces it.
  mouseWheel = input.GetButton("Weapon Change") ? 1.0f : gunChange;
  jumpHold = jumpButton || input.GetButton("Jump");
  // After a quick tap on the screen this can be true while jumpHold is already false.
  jumpPress = jumpQueued || input.GetButtonDown("Jump");
  jumpQueued = false;

  fireModePress = input.GetButtonDown("Fire Mode");
  leanLeftHold = input.GetButton("Lean Left");
  leanRightHold = input.GetButton("Lean Right");
  useHold = input.GetButton("Use");
  usePress = input.GetButtonDown("Use");
  usePressUp = input.GetButtonUp("Use");
  grenadeHold = input.GetButton("Throw Grenade");
  meleePress = input.GetButtonDown("Melee Attack");
  flashlightPress = input.GetButtonDown("Toggle Flashlight");
  dropPress = input.GetButtonDown("Drop Weapon");
  bulletTimePress = input.GetButtonDown("Bullet Time");
  deadzonePress = input.GetButtonDown("Toggle Deadzone Aiming");
  helpPress = input.GetButtonDown("Help");
  menuPress = input.GetButtonDown("Main Menu");
  pausePress = input.GetButtonDown("Pause");
  selectNextPress = input.GetButtonDown("Select Next Weapon");
  selectPrevPress = input.GetButtonDown("Select Previous Weapon");
  selectGrenPress = input.GetButtonDown("Select Next Grenade");
  // The position in this list is the weapon number and must match the number in the input's name
  // below.
  bool* const selects[10] = {&selectWeap0Press, &selectWeap1Press, &selectWeap2Press, &selectWeap3Press,
                             &selectWeap4Press, &selectWeap5Press, &selectWeap6Press, &selectWeap7Press,
                             &selectWeap8Press, &selectWeap9Press};
  // Static, so the ten strings are built once and not in every frame.
  static const std::array<std::string, 10> selectNames = [] {
    std::array<std::string, 10> names;
    for (int number = 0; number < 10; ++number) names[number] = "Select Weapon " + std::to_string(number);
    return names;
  }();
  for (int number = 0; number < 10; ++number) *selects[number] = input.GetButtonDown(selectNames[number]);
}

}  // namespace fps
