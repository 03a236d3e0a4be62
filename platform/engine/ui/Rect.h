#pragma once
#include "platform/engine/Math.h"

namespace engine {

// An axis-aligned rectangle in reference pixels: (x, y) is the top-left corner, y grows down.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  // Left and top edges inside, right and bottom edges outside, so that two widgets side by
  // side never both contain a point on their shared edge.
  bool Contains(Vector2 point) const;
  Vector2 Center() const;
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
