/*
 * Registers onShown under its scene name and invokes the bindings in list order whenever the
 * component is enabled.
 */
#include "game/session/ShownEvent.h"

#include "platform/engine/FieldCodec.h"

namespace {

const engine::Registration<ShownEvent> registration("ShownEvent", [](engine::TypeBuilder<ShownEvent>& type) {
  type.Field("onShown", &ShownEvent::onShown);
});

}  // namespace

void ShownEvent::OnEnable() {
  for (const engine::Binding& binding : onShown) binding.Invoke();
}
