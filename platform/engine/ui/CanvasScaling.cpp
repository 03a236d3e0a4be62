#include "platform/engine/ui/CanvasScaling.h"

#include <algorithm>

#include "platform/engine/ui/Canvas.h"

namespace engine {

namespace {
float ScaleFor(Vector2 windowSize) {
  if (windowSize.x <= 0 || windowSize.y <= 0) return 1.0f;
  return std::min(windowSize.x / Canvas::referenceWidth, windowSize.y / Canvas::referenceHeight);
}
}  // namespace

Rect CanvasScaling::Viewport(Vector2 windowSize) {
  const float scale = ScaleFor(windowSize);
  const float width = Canvas::referenceWidth * scale;
  const float height = Canvas::referenceHeight * scale;
  return Rect{(windowSize.x - width) * 0.5f, (windowSize.y - height) * 0.5f, width, height};
}

Vector2 CanvasScaling::ToReference(Vector2 windowSize, Vector2 windowPoint) {
  const Rect viewport = Viewport(windowSize);
  const float scale = ScaleFor(windowSize);
  return Vector2((windowPoint.x - viewport.x) / scale, (windowPoint.y - viewport.y) / scale);
}

Vector2 CanvasScaling::DeltaToReference(Vector2 windowSize, Vector2 windowDelta) {
  return windowDelta / ScaleFor(windowSize);
}

}  // namespace engine
