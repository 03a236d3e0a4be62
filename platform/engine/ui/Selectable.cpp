/*
 * Registers the interactable flag and gives pointer moves and releases empty defaults; handling a
 * press stays mandatory for derived widgets.
 */
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/FieldCodec.h"

namespace engine {
namespace {

const Registration<Selectable> registration("Selectable", [](TypeBuilder<Selectable>& type) {
  type.Field("interactable", &Selectable::interactable);
});

}  // namespace

void Selectable::OnPointerMove(Vector2) {}

void Selectable::OnPointerUp(Vector2, bool) {}

}  // namespace engine
