/*
 * Registers the two look switches as fields; the angles, pending recoil and outputs are left out
 * as runtime state.
 */
#include "platform/fps/LookState.h"

#include "platform/engine/FieldCodec.h"

namespace fps {
namespace {

const engine::Registration<LookState> registration("LookState", [](engine::TypeBuilder<LookState>& type) {
  type.Field("dzAiming", &LookState::dzAiming).Field("thirdPerson", &LookState::thirdPerson);
});

}  // namespace
}  // namespace fps
