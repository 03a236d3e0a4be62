/*
 * Merges the touch controls, the engine's axes and its keys into the inherited input record once a
 * frame. Update takes the direction keys first, then the touch axes after their dead zone, and
 * sums the two sources. What the on-screen buttons set stays until their next call, except that
 * Update clears fireHold while the player is missing or restarting.
 */
#include "game/controls/InputControl.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/touch/InputNames.h"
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

}  // namespace

const std::vector<std::string>& InputControl::EngineButtons() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<std::string> names = [] {
    namespace inputs = touch::input_names;
    std::vector<std::string> all(std::begin(inputs::movement), std::end(inputs::movement));
    all.emplace_back("Jump");
    all.insert(all.end(), std::begin(inputs::held), std::end(inputs::held));
    all.insert(all.end(), std::begin(inputs::pressed), std::end(inputs::pressed));
    return all;
  }();
  return names;
}

const std::vector<std::string>& InputControl::EngineAxes() {
  static const std::vector<std::string> names = {"Mouse X", "Mouse Y", "Xbox Dpad X", "Xbox Dpad Y"};
  return names;
}

float InputControl::AccelerateInput(float input) {
  // The factors 0.125 and 8 cancel out. With a frame time of 1/60 s, 0.5 gives 0.0625 × 4 = 0.25
  // and -0.5 gives -0.25; at 1/30 s both results double.
  return input * 0.125f * (std::fabs(input) * 8.0f) * engine::Time::smoothDeltaTime() * 60.0f;
}

void InputControl::Awake() { instance = this; }

void InputControl::OnDestroy() {
  // A newer component may have taken over the pointer already, and its entry must survive the
  // destruction of this one.
  if (instance == this) instance = nullptr;
}

void InputControl::Start() {
  player = gameObject().GetComponent<fps::PlayerVitals>();
  // Sprinting is on from the start, until a button calls Sprint(false).
  sprintHold = true;
}

void InputControl::Update() {
  if (!player || player->restarting) {
    fireHold = false;
    return;
  }
  const engine::Input& input = engine::Input::current();
  ReadDirectionKeys(input);
  const touch::OnScreenControls& screen = touch::OnScreenControls::current();
  moveInput = DeadZone({screen.GetAxis("Horizontal"), screen.GetAxis("Vertical")}, deadzone);
  lookInput = DeadZone({screen.GetAxis("Mouse X"), screen.GetAxis("Mouse Y")}, deadzone);
  // Keys and stick add up within the limits: 1 and 0.7 give 1, while 1 and -0.4 give 0.6.
  moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
  moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
  // Only the look pad gets the squared response and the frame-time scaling; the engine's axis is
  // added raw, and the sum is not clamped.
  lookX = input.GetAxisRaw("Mouse X") + AccelerateInput(lookInput.x);
  lookY = input.GetAxisRaw("Mouse Y") + AccelerateInput(lookInput.y);
  ReadDirectionPad(input);
  jumpHold = input.GetButton("Jump");
  jumpPress = input.GetButtonDown("Jump");
  ReadKeyButtons(input);
}
