/*
 * Fills the parts of the input record that its writers share, and shapes stick input. Keys and
 * buttons are copied straight from the engine's input, while the direction pad arrives as axes, so
 * its presses are worked out from latches kept in the record between frames. The pad must
 * therefore be read once a frame: a second read would already find the latch set and clear the
 * press.
 */
#include "platform/fps/InputRecord.h"

#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Input.h"
#include "platform/touch/InputNames.h"

namespace fps {
namespace {

const engine::Registration<InputRecord> registration("InputRecord", [](engine::TypeBuilder<InputRecord>& type) {
  type.Field("deadzone", &InputRecord::deadzone).Check([](const InputRecord& record, engine::CheckReport& report) {
    // DeadZone divides by 1 - deadzone, so 1 itself is excluded. The negated test also reports a
    // value that is not a number.
    if (!(record.deadzone >= 0.0f && record.deadzone < 1.0f)) {
      report.Problem("deadzone", "must be from 0 up to (not including) 1, found " + std::to_string(record.deadzone));
    }
  });
});

// One axis of the direction pad, one side at a time: holds follow the sign, a press lasts the
// first frame of a hold, and the latches remember that it was read.
struct PadSide {
  // References into the record, so writing through a copy of PadSide changes the record's own
  // fields.
  bool& hold;
  bool& press;
  bool& latch;
};

// An axis held at 1 for three frames gives hold true, true, true and press true, false, false. The
// latch is read before it is set; the other way round no press would ever show.
void ReadPadAxis(float value, PadSide positive, PadSide negative) {
  const auto hold = [](PadSide held, PadSide other) {
    other.latch = other.hold = false;
    held.hold = true;
    held.press = !held.latch;
    held.latch = true;
  };
  if (value > 0.0f) {
    hold(positive, negative);
  } else if (value < 0.0f) {
    hold(negative, positive);
  } else {
    // At rest both sides are cleared, latches included, so the next push in either direction
    // counts as a new press.
    for (PadSide side : {positive, negative}) side.hold = side.press = side.latch = false;
  }
}

}  // namespace

void InputRecord::ReadDirectionKeys(const engine::Input& input) {
  leftHold = input.GetButton("Left");
  rightHold = input.GetButton("Right");
  forwardHold = input.GetButton("Forward");
  backHold = input.GetButton("Back");
  moveXButton = static_cast<float>(rightHold) - static_cast<float>(leftHold);
  moveYButton = static_cast<float>(forwardHold) - static_cast<float>(backHold);
}

void InputRecord::ReadDirectionPad(const engine::Input& input) {
  ReadPadAxis(input.GetAxisRaw("Xbox Dpad X"), {xboxDpadRightHold, xboxDpadRightPress, xbdpRstate},
              {xboxDpadLeftHold, xboxDpadLeftPress, xbdpLstate});
  ReadPadAxis(input.GetAxisRaw("Xbox Dpad Y"), {xboxDpadUpHold, xboxDpadUpPress, xbdpUstate},
              {xboxDpadDownHold, xboxDpadDownPress, xbdpDstate});
}

void InputRecord::ReadKeyButtons(const engine::Input& input) {
  fireModePress = input.GetButtonDown("Fire Mode");
  leanLeftHold = input.GetButton("Lean Left");
  leanRightHold = input.GetButton("Lean Right");
  useHold = input.GetButton("Use");
  usePress = input.GetButtonDown("Use");
  usePressUp = input.GetButtonUp("Use");
  grenadeHold = input.GetButton("Throw Grenade");
  // Paired by position with the names in touch::input_names::pressed. The static_assert below
  // compares only the two lengths, so a new button must go in at the same place in both lists or
  // presses land in the wrong fields.
  bool* const pressed[] = {&meleePress,       &flashlightPress,  &dropPress,        &bulletTimePress,
                           &deadzonePress,    &helpPress,        &menuPress,        &pausePress,
                           &selectNextPress,  &selectPrevPress,  &selectGrenPress,  &selectWeap1Press,
                           &selectWeap2Press, &selectWeap3Press, &selectWeap4Press, &selectWeap5Press,
                           &selectWeap6Press, &selectWeap7Press, &selectWeap8Press, &selectWeap9Press,
                           &selectWeap0Press};
  // Built once and kept, so the strings are not made anew every frame.
  static const std::vector<std::string> names(std::begin(touch::input_names::pressed),
                                               std::end(touch::input_names::pressed));
  static_assert(std::size(pressed) == std::size(touch::input_names::pressed));
  for (size_t i = 0; i < std::size(pressed); ++i) *pressed[i] = input.GetButtonDown(names[i]);
}

// Reads what ReadKeyButtons stored; a number outside 0 to 9 counts as not pressed.
bool InputRecord::SelectWeaponPress(int number) const {
  switch (number) {
    case 0: return selectWeap0Press;
    case 1: return selectWeap1Press;
    case 2: return selectWeap2Press;
    case 3: return selectWeap3Press;
    case 4: return selectWeap4Press;
    case 5: return selectWeap5Press;
    case 6: return selectWeap6Press;
    case 7: return selectWeap7Press;
    case 8: return selectWeap8Press;
    case 9: return selectWeap9Press;
    default: return false;
  }
}

// With a dead zone of 0.15, a stick at (0.575, 0) gives 0.425 / 0.85 = 0.5 along x, so movement
// starts from 0 at the edge instead of jumping to 0.15.
engine::Vector2 InputRecord::DeadZone(engine::Vector2 stick, float deadzone) {
  const float length = glm::length(stick);
  // The second test matters when the dead zone is 0: a centred stick passes the first one and
  // would be divided by its zero length.
  if (!(length >= deadzone) || !(length > 0.0f)) return engine::Vector2(0.0f);
  return stick / length * ((length - deadzone) / (1.0f - deadzone));
}

}  // namespace fps
