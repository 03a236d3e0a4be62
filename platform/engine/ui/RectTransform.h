#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

// Places a widget inside its parent's rect. Anchors are fractions of the parent rect, with
// (0, 0) at its top-left corner; equal anchors pin the widget to a point, different ones
// stretch it with the parent. All offsets are reference pixels, y down.
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  // Offset of the pivot from the anchor reference point (the anchor box at the pivot's
  // fractions).
  Vector2 anchoredPosition{0.0f, 0.0f};
  // Size beyond the anchor box: the whole size for pinned anchors, a margin for stretched ones.
  Vector2 sizeDelta{100.0f, 100.0f};
  // The point of the widget, as fractions of its own size, that anchoredPosition places.
  Vector2 pivot{0.5f, 0.5f};

  // The rect on the reference screen, from the parent chain.
  Rect ScreenRect() const;
  // This rect inside a given parent rect.
  Rect PlaceIn(const Rect& parent) const;

  // The rect an object covers: its own RectTransform's; a canvas covers the whole reference
  // screen; an object without a RectTransform covers its parent's rect.
  static Rect RectOf(const GameObject& object);
};

}  // namespace engine
