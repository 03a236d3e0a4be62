#pragma once
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/engine/FrameSystem.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/PointerEvent.h"
#include "platform/engine/ui/Selectable.h"

namespace engine {

class Engine;
class GameObject;

// Hands pointers to the UI. Events are queued as they come and dispatched at the start of
// the next frame, so a tap (down and up in one frame) clicks within that frame. Each pointer
// is followed on its own: two fingers can hold two buttons.
//
// A pointer that goes down on a widget belongs to the UI until it comes up. Every event of
// any other pointer goes to onUnclaimedPointer (the on-screen stick and look pad).
class EventSystem : public FrameSystem {
 public:
  explicit EventSystem(Engine& engine);

  void PointerDown(int pointerId, Vector2 screenPoint);
  void PointerMove(int pointerId, Vector2 screenPoint);
  void PointerUp(int pointerId, Vector2 screenPoint);

  // The object of the top-most visible graphic with raycastTarget under the point, over every
  // live canvas; nullptr when the point is over no widget.
  GameObject* HitTest(Vector2 point) const;
  bool IsOverWidget(Vector2 point) const { return HitTest(point) != nullptr; }
  // The widget a pointer on `hit` goes to: the nearest live Selectable on it or its parents.
  static Selectable* ReceiverOf(GameObject* hit);
  // Whether a finger could tap the widget now: shown, interactable, and what a pointer at its
  // centre reaches (nothing drawn over it, such as a panel opened on top).
  bool Reachable(const Selectable& widget) const;
  // Whether the pointer went down on a widget and has not come up yet.
  bool OwnsPointer(int pointerId) const { return pointers.contains(pointerId); }

  std::function<void(const PointerEvent&)> onUnclaimedPointer;

  void BeginFrame() override;

 private:
  void Dispatch(const PointerEvent& event);
  void Down(const PointerEvent& event);
  void Release(int pointerId, Vector2 point, bool allowClick);
  Engine& engine;
  std::vector<PointerEvent> queue;
  // The pointers that went down on a widget, with the widget that took each (empty when the
  // widget hit takes no pointers).
  std::unordered_map<int, Handle<Selectable>> pointers;
};

}  // namespace engine
