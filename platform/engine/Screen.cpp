/*
 * Holds the one shared window size, which stays as it was when a new size has no area.
 */
#include "platform/engine/Screen.h"

#include "platform/engine/ui/Canvas.h"

namespace engine {

Vector2 Screen::current{Canvas::referenceWidth, Canvas::referenceHeight};

void Screen::SetSize(Vector2 windowSize) {
  if (windowSize.x > 0.0f && windowSize.y > 0.0f) current = windowSize;
}

}  // namespace engine
