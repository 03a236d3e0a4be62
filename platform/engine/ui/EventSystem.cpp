/*
 * Buffers pointer events and, at the start of a frame, routes each one to the widget that took the
 * pointer's press or to the unclaimed callback. A press is hit-tested and its result stored per
 * pointer id; moves and ups then follow that stored entry, so where the press landed decides who
 * gets the rest of the gesture.
 */
#include "platform/engine/ui/EventSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

EventSystem::EventSystem(Engine& engine) : engine(engine) {}

void EventSystem::PointerDown(int pointerId, Vector2 screenPoint) {
  queue.push_back({PointerEvent::Phase::Down, pointerId, screenPoint});
}

void EventSystem::PointerMove(int pointerId, Vector2 screenPoint) {
  queue.push_back({PointerEvent::Phase::Move, pointerId, screenPoint});
}

void EventSystem::PointerUp(int pointerId, Vector2 screenPoint) {
  queue.push_back({PointerEvent::Phase::Up, pointerId, screenPoint});
}

// Both lists run back to front, so walking them in reverse makes the first match the top-most one.
// A raycast target with no Selectable still stops the search and hides what lies below it.
GameObject* EventSystem::HitTest(Vector2 point) const {
  const std::vector<Canvas*> canvases = Canvas::InDrawOrder(engine.world());
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    const std::vector<Graphic*> graphics = (*canvas)->VisibleGraphics();
    for (auto graphic = graphics.rbegin(); graphic != graphics.rend(); ++graphic) {
      if ((*graphic)->raycastTarget && (*graphic)->ScreenRect().Contains(point)) return &(*graphic)->gameObject();
    }
  }
  return nullptr;
}

// A disabled Selectable is passed over in favour of one further up, but a non-interactable one is
// still returned, so it shields its parents.
Selectable* EventSystem::ReceiverOf(GameObject* hit) {
  for (GameObject* object = hit; object; object = object->parent()) {
    for (Selectable* selectable : object->GetComponents<Selectable>()) {
      if (selectable->isActiveAndEnabled()) return selectable;
    }
  }
  return nullptr;
}

bool EventSystem::Reachable(const Selectable& widget) const {
  if (!widget.interactable || !widget.isActiveAndEnabled()) return false;
  return ReceiverOf(HitTest(RectTransform::RectOf(widget.gameObject()).Center())) == &widget;
}

void EventSystem::BeginFrame() {
  // Bindings may queue further events; those wait for the next frame.
  const std::vector<PointerEvent> events = std::move(queue);
  queue.clear();
  for (const PointerEvent& event : events) Dispatch(event);
}

void EventSystem::Dispatch(const PointerEvent& event) {
  if (event.phase == PointerEvent::Phase::Down) {
    Down(event);
    return;
  }
  const auto held = pointers.find(event.pointerId);
  if (held == pointers.end()) {
    if (onUnclaimedPointer) onUnclaimedPointer(event);
    return;
  }
  if (event.phase == PointerEvent::Phase::Up) {
    // An entry whose widget is gone or was never set keeps the pointer claimed: its moves are
    // dropped, not passed to onUnclaimedPointer.
    Release(event.pointerId, event.position, true);
  } else if (Selectable* receiver = held->second.Get()) {
    receiver->OnPointerMove(event.position);
  }
}

void EventSystem::Down(const PointerEvent& event) {
  // A pointer that goes down again without having come up lost its up on the way: let go of
  // what it held, without a click.
  if (pointers.contains(event.pointerId)) Release(event.pointerId, event.position, false);
  GameObject* hit = HitTest(event.position);
  if (!hit) {
    if (onUnclaimedPointer) onUnclaimedPointer(event);
    return;
  }
  Selectable* receiver = ReceiverOf(hit);
  if (receiver && !receiver->interactable) receiver = nullptr;
  // Stored even when the receiver is null, so a press on a plain panel or a non-interactable
  // button does not leak through as an unclaimed pointer.
  pointers[event.pointerId] = receiver;
  if (receiver) receiver->OnPointerDown(event.position);
}

// The pointer must have an entry, as the lookup is not checked. The handle is copied and the entry
// erased before OnPointerUp, so its bindings already see the pointer as not owned.
void EventSystem::Release(int pointerId, Vector2 point, bool allowClick) {
  const auto held = pointers.find(pointerId);
  const Handle<Selectable> receiver = held->second;
  pointers.erase(held);
  if (Selectable* pressed = receiver.Get()) {
    pressed->OnPointerUp(point, allowClick && ReceiverOf(HitTest(point)) == pressed);
  }
}

}  // namespace engine
