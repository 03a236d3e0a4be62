#include "platform/touch/TouchRouter.h"

#include <glm/geometric.hpp>

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaling.h"
#include "platform/engine/ui/EventSystem.h"

namespace touch {

using engine::Vector2;

TouchRouter::TouchRouter(engine::EventSystem& ui) : ui(ui) {}

TouchRouter::Route TouchRouter::RouteFor(Vector2 point) const {
  if (ui.IsOverWidget(point)) return Route::Ui;
  // One finger per control: a second finger on a taken half does nothing until it lifts.
  if (point.x < engine::Canvas::ReferenceRect().width * 0.5f) return stickFinger ? Route::Ignored : Route::Stick;
  return lookFinger ? Route::Ignored : Route::Look;
}

void TouchRouter::FingerDown(int fingerId, Vector2 windowPoint, Vector2 windowSize) {
  const Vector2 point = engine::CanvasScaling::ToReference(windowSize, windowPoint);
  // A finger that lands again without having lifted lost its lift on the way. The UI lets go
  // of such a pointer, without a click, when it lands again, so it hears of the new landing
  // even where the UI does not take it: a held fire button never sticks.
  const auto lost = fingers.find(fingerId);
  const bool heldByUi = lost != fingers.end() && lost->second.route == Route::Ui;
  if (lost != fingers.end()) Release(fingerId);
  const Route route = RouteFor(point);
  fingers[fingerId] = Finger{route, point};
  if (heldByUi && route != Route::Ui) ui.PointerDown(fingerId, point);
  switch (route) {
    case Route::Ui: ui.PointerDown(fingerId, point); break;
    case Route::Stick:
      stickFinger = fingerId;
      centre = point;
      deflection = Vector2(0.0f);
      break;
    case Route::Look: lookFinger = fingerId; break;
    case Route::Ignored: break;
  }
}

void TouchRouter::FingerMove(int fingerId, Vector2 windowPoint, Vector2 windowSize) {
  const auto it = fingers.find(fingerId);
  if (it == fingers.end()) return;
  Follow(it->second, engine::CanvasScaling::ToReference(windowSize, windowPoint));
  if (it->second.route == Route::Ui) ui.PointerMove(fingerId, it->second.last);
}

void TouchRouter::FingerUp(int fingerId, Vector2 windowPoint, Vector2 windowSize) {
  const auto it = fingers.find(fingerId);
  if (it == fingers.end()) return;
  Follow(it->second, engine::CanvasScaling::ToReference(windowSize, windowPoint));
  if (it->second.route == Route::Ui) ui.PointerUp(fingerId, it->second.last);
  Release(fingerId);
}

void TouchRouter::MouseButton(bool down, Vector2 windowPoint, Vector2 windowSize) {
  const bool held = fingers.contains(mousePointerId);
  if (down && !held) FingerDown(mousePointerId, windowPoint, windowSize);
  if (!down && held) FingerUp(mousePointerId, windowPoint, windowSize);
}

void TouchRouter::MouseMove(Vector2 windowPoint, Vector2 windowSize) {
  FingerMove(mousePointerId, windowPoint, windowSize);
}

void TouchRouter::BeginFrame() {
  lookDrivenThisFrame = lookFinger.has_value() || pendingLook != Vector2(0.0f);
  frameLook = Vector2(pendingLook.x, -pendingLook.y) / lookPixelsPerUnit;
  pendingLook = Vector2(0.0f);
}

void TouchRouter::Follow(Finger& finger, Vector2 point) {
  if (finger.route == Route::Look) pendingLook += point - finger.last;
  finger.last = point;
  if (finger.route == Route::Stick) {
    const Vector2 offset = (point - centre) / stickRadius;
    const float length = glm::length(offset);
    const Vector2 clamped = length > 1.0f ? offset / length : offset;
    deflection = Vector2(clamped.x, -clamped.y);
  }
}

void TouchRouter::Release(int fingerId) {
  if (stickFinger == fingerId) {
    stickFinger.reset();
    deflection = Vector2(0.0f);
  }
  if (lookFinger == fingerId) lookFinger.reset();
  fingers.erase(fingerId);
}

}  // namespace touch
