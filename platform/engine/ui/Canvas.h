#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

class Graphic;
class World;

// The root of a UI tree. Its rect is the whole screen in reference pixels: 1280×720 at the
// reference aspect, wider or taller in a window of another shape (CanvasScaling); the front
// end scales reference pixels to the window, and touch input arrives in them.
class Canvas : public Component {
 public:
  static constexpr float referenceWidth = 1280.0f;
  static constexpr float referenceHeight = 720.0f;
  // The whole screen (Screen::size()) in reference pixels, origin at its top-left corner.
  static Rect ReferenceRect();

  // Canvases with a higher order are drawn over, and hit before, lower ones.
  int sortingOrder = 0;

  // The visible graphics of this tree, back to front: parents before their children,
  // earlier siblings before later ones. A nested canvas is a tree of its own.
  std::vector<Graphic*> VisibleGraphics() const;

  // Every live canvas, back to front: by sorting order, then the later-created on top.
  static std::vector<Canvas*> InDrawOrder(const World& world);
};

}  // namespace engine
