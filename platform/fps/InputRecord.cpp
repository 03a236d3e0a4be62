/*
 * Registers the record's dead zone setting, looks up weapon presses by number and rescales stick
 * input around the dead zone.
 */
#include "platform/fps/InputRecord.h"

#include <string>

#include "platform/engine/FieldCodec.h"

namespace fps {
namespace {

const engine::Registration<InputRecord> registration("InputRecord", [](engine::TypeBuilder<InputRecord>& type) {
  type.Field("deadzone", &InputRecord::deadzone).Check([](const InputRecord& record, engine::CheckReport& report) {
    // DeadZone divides by 1 - deadzone, so 1 is excluded; the negated test also catches NaN.
    if (!(record.deadzone >= 0.0f && record.deadzone < 1.0f)) {
      report.Problem("deadzone", "must be from 0 up to (not including) 1, found " + std::to_string(record.deadzone));
    }
  });
});

}  // namespace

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

engine::Vector2 InputRecord::DeadZone(engine::Vector2 stick, float deadzone) {
  const float length = glm::length(stick);
  // The second test matters when deadzone is 0: a centred stick passes the first and would be
  // divided by its zero length.
  if (!(length >= deadzone) || !(length > 0.0f)) return engine::Vector2(0.0f);
  // With deadzone 0.15, a length of 0.575 becomes 0.425 / 0.85 = 0.5.
  return stick / length * ((length - deadzone) / (1.0f - deadzone));
}

}  // namespace fps
