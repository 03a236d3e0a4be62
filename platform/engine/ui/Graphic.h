#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

// A visible widget: something a canvas draws and a pointer can hit.
class Graphic : public Component {
 public:
  ~Graphic() override = 0;

  Color color;
  // False lets pointers pass through to whatever lies below (labels over buttons, overlays).
  bool raycastTarget = true;

  Rect ScreenRect() const;
};

}  // namespace engine
