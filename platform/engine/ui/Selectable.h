#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

// A widget that takes pointers: the nearest one on a hit graphic's object or its parents
// receives the pointer. Points are reference pixels.
class Selectable : public Component {
 public:
  // A widget that is not interactable swallows pointers without reacting.
  bool interactable = true;
  // The game pad's focus is on it (FocusNavigator sets it); drawn with a ring.
  bool hasFocus = false;

  // Called by the EventSystem for the pointer this widget received.
  virtual void OnPointerDown(Vector2 point) = 0;
  virtual void OnPointerMove(Vector2 point);
  // `over` tells whether the pointer is released over this same widget.
  virtual void OnPointerUp(Vector2 point, bool over);
};

}  // namespace engine
