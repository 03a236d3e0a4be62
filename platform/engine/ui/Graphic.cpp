/*
 * Registers the fields that graphics share and resolves their rect through the RectTransform
 * layout.
 */
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {
namespace {

const Registration<Graphic> registration("Graphic", [](TypeBuilder<Graphic>& type) {
  type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
});

}  // namespace

// Pure virtual in the class, but derived destructors still call it, so it needs a body.
Graphic::~Graphic() = default;

Rect Graphic::ScreenRect() const { return RectTransform::RectOf(gameObject()); }

}  // namespace engine
