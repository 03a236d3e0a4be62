#include "platform/fps/InputRecord.h"

#include "platform/engine/FieldCodec.h"

namespace fps {
namespace {

const engine::Registration<InputRecord> registration("InputRecord", [](engine::TypeBuilder<InputRecord>& type) {
  type.Field("deadzone", &InputRecord::deadzone);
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

}  // namespace fps
