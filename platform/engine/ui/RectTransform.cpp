/*
 * Turns anchors, offsets and pivot into a rect on the reference screen. RectOf climbs the parents
 * to a canvas or the root, then PlaceIn places each object on the way back down. Nothing is
 * cached, so a changed anchor shows in the next call.
 */
#include "platform/engine/ui/RectTransform.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {
namespace {

const Registration<RectTransform> registration("RectTransform", [](TypeBuilder<RectTransform>& type) {
  type.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("pivot", &RectTransform::pivot);
});

}  // namespace

Rect RectTransform::ScreenRect() const { return RectOf(gameObject()); }

Rect RectTransform::PlaceIn(const Rect& parent) const {
  const Vector2 origin{parent.x, parent.y};
  const Vector2 parentSize{parent.width, parent.height};
  const Vector2 boxMin = origin + anchorMin * parentSize;
  const Vector2 boxMax = origin + anchorMax * parentSize;
  // In a parent 200 wide, anchors 0 to 1 with a sizeDelta of -20 give 180; equal anchors leave
  // just sizeDelta.
  const Vector2 size = boxMax - boxMin + sizeDelta;
  const Vector2 pivotPoint = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
  const Vector2 topLeft = pivotPoint - pivot * size;
  return Rect{topLeft.x, topLeft.y, size.x, size.y};
}

Rect RectTransform::RectOf(const GameObject& object) {
  // Tested first, so a canvas ignores its parents and any RectTransform of its own.
  if (object.GetComponent<Canvas>()) return Canvas::ReferenceRect();
  const GameObject* parent = object.parent();
  const Rect parentRect = parent ? RectOf(*parent) : Canvas::ReferenceRect();
  if (const auto* own = object.GetComponent<RectTransform>()) return own->PlaceIn(parentRect);
  return parentRect;
}

}  // namespace engine
