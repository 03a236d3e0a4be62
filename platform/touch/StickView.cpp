#include "platform/touch/StickView.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/touch/OnScreenControls.h"

namespace touch {
namespace {

const engine::Registration<StickView> registration("StickView", [](engine::TypeBuilder<StickView>& type) {
  type.Field("stickBase", &StickView::stickBase)
      .Field("stickKnob", &StickView::stickKnob)
      .Field("zoneHint", &StickView::zoneHint);
});

// Shows the widget with its centre at a point of the screen (reference pixels), or hides it.
void Place(engine::RectTransform* widget, bool shown, engine::Vector2 point) {
  if (!widget) return;
  widget->gameObject().SetActive(shown);
  if (!shown) return;
  const engine::GameObject* parent = widget->gameObject().parent();
  const engine::Rect area = parent ? engine::RectTransform::RectOf(*parent) : engine::Rect{};
  widget->anchoredPosition = point - engine::Vector2(area.x, area.y);
}

}  // namespace

void StickView::LateUpdate() {
  const TouchRouter& fingers = OnScreenControls::current().fingers();
  const bool held = fingers.stickHeld();
  const engine::Vector2 centre = fingers.stickCentre();
  // The deflection's y points up (forward); the screen's down.
  const engine::Vector2 pulled = fingers.stick() * TouchRouter::stickRadius;
  Place(stickBase.Get(), held, centre);
  Place(stickKnob.Get(), held, centre + engine::Vector2(pulled.x, -pulled.y));
  if (engine::GameObject* hint = zoneHint.Get()) hint->SetActive(!held);
}

}  // namespace touch
