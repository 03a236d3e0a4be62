#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

// How the 1280×720 reference canvas sits in a window of another size: scaled to fit with
// its aspect kept, centred, with bars on the two longer sides.
struct CanvasScaling {
  // The canvas's area in window pixels (origin top-left, y down).
  static Rect Viewport(Vector2 windowSize);
  // A window pixel in reference pixels; points on the bars fall outside 0..1280 × 0..720.
  static Vector2 ToReference(Vector2 windowSize, Vector2 windowPoint);
  // A movement in window pixels as a movement in reference pixels.
  static Vector2 DeltaToReference(Vector2 windowSize, Vector2 windowDelta);
};

}  // namespace engine
