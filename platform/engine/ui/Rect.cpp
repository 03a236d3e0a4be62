/*
 * Half-open hit test and centre of a rectangle; zero width or height contains no point.
 */
#include "platform/engine/ui/Rect.h"

namespace engine {

bool Rect::Contains(Vector2 point) const {
  return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
}

Vector2 Rect::Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

}  // namespace engine
