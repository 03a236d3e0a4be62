/*
 * Converts window pixels to reference pixels with one scale for both axes, so nothing is
 * distorted.
 */
#include "platform/engine/ui/CanvasScaling.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/engine/ui/Canvas.h"

namespace engine {

float CanvasScaling::Scale(Vector2 windowSize) {
  // An empty window gives 1, which keeps the conversions below from dividing by zero.
  if (windowSize.x <= 0 || windowSize.y <= 0) return 1.0f;
  // The smaller ratio wins: 2400×1080 gives min(1.875, 1.5) = 1.5, and so a canvas of 1600×720.
  return std::min(windowSize.x / Canvas::referenceWidth, windowSize.y / Canvas::referenceHeight);
}

Vector2 CanvasScaling::CanvasSize(Vector2 windowSize) {
  if (windowSize.x <= 0 || windowSize.y <= 0) return Vector2(Canvas::referenceWidth, Canvas::referenceHeight);
  // At least the reference size both ways, whatever rounding does.
  return glm::max(windowSize / Scale(windowSize), Vector2(Canvas::referenceWidth, Canvas::referenceHeight));
}

Vector2 CanvasScaling::ToReference(Vector2 windowSize, Vector2 windowPoint) {
  return windowPoint / Scale(windowSize);
}

Vector2 CanvasScaling::DeltaToReference(Vector2 windowSize, Vector2 windowDelta) {
  return windowDelta / Scale(windowSize);
}

}  // namespace engine
