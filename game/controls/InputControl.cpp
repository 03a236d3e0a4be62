/*
 * Fills the input record anew in each Update from the engine's inputs and the on-screen controls.
 * The direction buttons are read first because the movement sums use them; the direction pad and
 * the remaining buttons follow and depend on nothing before them. Values set through the button
 * methods are left alone, except that fireHold is cleared while there is no player or the player
 * is restarting. Other code reaches the component through the static instance, set in Awake.
 */
#include "game/controls/InputControl.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/touch/OnScreenControls.h"

InputControl* InputControl::instance = nullptr;

namespace {

const engine::Registration<InputControl> registration("InputControl", [](engine::TypeBuilder<InputControl>& type) {
  type.Inherit<fps::InputRecord>()
      .Method("Fire", &InputControl::Fire)
      .Method("Zoom", &InputControl::Zoom)
      .Method("Reload", &InputControl::Reload)
      .Method("Sprint", &InputControl::Sprint)
      .Method("Crouch", &InputControl::Crouch)
      .Method("AutoShoot", &InputControl::AutoShoot)
      .Method("GunChange", &InputControl::GunChange);
});

// The buttons read as pressed in this frame, in the order the update reads them (after "Fire
// Mode", "Jump", the lean, use and grenade buttons, which are read with their held states).
constexpr const char* pressedButtons[] = {"Melee Attack",
                                          "Toggle Flashlight",
                                          "Drop Weapon",
                                          "Bullet Time",
                                          "Toggle Deadzone Aiming",
                                          "Help",
                                          "Main Menu",
                                          "Pause",
                                          "Select Next Weapon",
                                          "Select Previous Weapon",
                                          "Select Next Grenade",
                                          "Select Weapon 1",
                                          "Select Weapon 2",
                                          "Select Weapon 3",
                                          "Select Weapon 4",
                                          "Select Weapon 5",
                                          "Select Weapon 6",
                                          "Select Weapon 7",
                                          "Select Weapon 8",
                                          "Select Weapon 9",
                                          "Select Weapon 0"};

}  // namespace

const std::vector<std::string>& InputControl::EngineButtons() {
  static const std::vector<std::string> names = [] {
    // These ten names are kept by hand and must match the reads in ReadDirectionButtons and
    // ReadButtons; the rest come from the table that ReadButtons itself uses.
    std::vector<std::string> all = {"Left", "Right", "Forward", "Back", "Fire Mode", "Jump",
                                    "Lean Left", "Lean Right", "Use", "Throw Grenade"};
    all.insert(all.end(), std::begin(pressedButtons), std::end(pressedButtons));
    return all;
  }();
  return names;
}

const std::vector<std::string>& InputControl::EngineAxes() {
  static const std::vector<std::string> names = {"Mouse X", "Mouse Y", "Xbox Dpad X", "Xbox Dpad Y"};
  return names;
}

float InputControl::AccelerateInput(float input) {
  // The factors 0.125 and 8 cancel out. An input of -0.5 gives -0.25 at a smoothed frame time of
  // 1/60 s and -0.5 at 1/30 s.
  return input * 0.125f * (std::fabs(input) * 8.0f) * engine::Time::smoothDeltaTime() * 60.0f;
}

engine::Vector2 InputControl::ApplyDeadzone(engine::Vector2 input, float deadzone) {
  const float length = glm::length(input);
  if (length < deadzone) return engine::Vector2(0.0f);
  // With a dead zone of 0.2, a length of 0.6 becomes 0.4 / 0.8 = 0.5. The dead zone must lie above
  // 0 and below 1: at 0 a resting stick would divide zero by zero, and at 1 the scale would divide
  // by zero. A length above 1 is not capped here.
  return input / length * ((length - deadzone) / (1.0f - deadzone));
}

void InputControl::Awake() { instance = this; }

void InputControl::OnDestroy() {
  // A newer component may already have put itself here in its Awake; its pointer must survive the
  // end of the older one.
  if (instance == this) instance = nullptr;
}

void InputControl::Start() {
  player = gameObject().GetComponent<fps::PlayerVitals>();
  // Sprint counts as held from the start, until a button calls Sprint(false).
  sprintHold = true;
}

void InputControl::Update() {
  if (!player || player->restarting) {
    // Only fire is let go; the other fields keep their last values. Firing then needs a new
    // Fire(true) once updates go on.
    fireHold = false;
    return;
  }
  ReadDirectionButtons();
  const touch::OnScreenControls& screen = touch::OnScreenControls::current();
  moveInput = ApplyDeadzone({screen.GetAxis("Horizontal"), screen.GetAxis("Vertical")}, deadzone);
  lookInput = ApplyDeadzone({screen.GetAxis("Mouse X"), screen.GetAxis("Mouse Y")}, deadzone);
  // Buttons and stick add up: right held (1) with the stick at -0.4 gives 0.6, while 1 + 0.5 is
  // cut to 1.
  moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
  moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
  const engine::Input& input = engine::Input::current();
  // The mouse value is added as it is; only the look pad goes through the squared response. Unlike
  // movement, the sum is not clamped.
  lookX = input.GetAxisRaw("Mouse X") + AccelerateInput(lookInput.x);
  lookY = input.GetAxisRaw("Mouse Y") + AccelerateInput(lookInput.y);
  // Each brace list binds references to three fields of the record in the order hold, press,
  // latch. All are bools, so the compiler would not notice a swapped pair.
  ReadPadAxis(input.GetAxisRaw("Xbox Dpad X"), {xboxDpadRightHold, xboxDpadRightPress, xbdpRstate},
              {xboxDpadLeftHold, xboxDpadLeftPress, xbdpLstate});
  ReadPadAxis(input.GetAxisRaw("Xbox Dpad Y"), {xboxDpadUpHold, xboxDpadUpPress, xbdpUstate},
              {xboxDpadDownHold, xboxDpadDownPress, xbdpDstate});
  ReadButtons();
}

void InputControl::ReadDirectionButtons() {
  const engine::Input& input = engine::Input::current();
  leftHold = input.GetButton("Left");
  rightHold = input.GetButton("Right");
  forwardHold = input.GetButton("Forward");
  backHold = input.GetButton("Back");
  // Equal flags mean neither or both directions are held, and both cancel out to 0.
  moveXButton = leftHold == rightHold ? 0.0f : (rightHold ? 1.0f : -1.0f);
  moveYButton = forwardHold == backHold ? 0.0f : (forwardHold ? 1.0f : -1.0f);
}

void InputControl::ReadPadAxis(float value, PadSide positive, PadSide negative) {
  // The side held now: its press lasts the first frame only; the other side lets go, but a
  // press it showed stays as it was.
  const auto hold = [](PadSide held, PadSide other) {
    other.latch = false;
    other.hold = false;
    held.hold = true;
    // The latch carries the state between frames: over three frames of holding, press reads true,
    // false, false while hold stays true.
    if (held.latch) {
      held.press = false;
    } else {
      held.latch = true;
      held.press = true;
    }
  };
  if (value > 0.0f) {
    hold(positive, negative);
  } else if (value < 0.0f) {
    hold(negative, positive);
  } else {
    // The loop copies each PadSide, but its members are references, so the record's own fields are
    // cleared. Clearing the latch lets the next deflection count as a new press.
    for (PadSide side : {positive, negative}) side.hold = side.press = side.latch = false;
  }
}

void InputControl::ReadButtons() {
  const engine::Input& input = engine::Input::current();
  fireModePress = input.GetButtonDown("Fire Mode");
  jumpHold = input.GetButton("Jump");
  jumpPress = input.GetButtonDown("Jump");
  leanLeftHold = input.GetButton("Lean Left");
  leanRightHold = input.GetButton("Lean Right");
  useHold = input.GetButton("Use");
  usePress = input.GetButtonDown("Use");
  usePressUp = input.GetButtonUp("Use");
  grenadeHold = input.GetButton("Throw Grenade");
  // Paired by position with pressedButtons: entry i receives the button of name i. The assertion
  // below catches a missing entry but not a changed order, so edit both lists together.
  bool* const pressed[] = {&meleePress,       &flashlightPress,  &dropPress,        &bulletTimePress,
                           &deadzonePress,    &helpPress,        &menuPress,        &pausePress,
                           &selectNextPress,  &selectPrevPress,  &selectGrenPress,  &selectWeap1Press,
                           &selectWeap2Press, &selectWeap3Press, &selectWeap4Press, &selectWeap5Press,
                           &selectWeap6Press, &selectWeap7Press, &selectWeap8Press, &selectWeap9Press,
                           &selectWeap0Press};
  static_assert(std::size(pressed) == std::size(pressedButtons));
  for (size_t i = 0; i < std::size(pressed); ++i) *pressed[i] = input.GetButtonDown(pressedButtons[i]);
}
