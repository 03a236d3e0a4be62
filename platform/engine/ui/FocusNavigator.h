#pragma once
#include <vector>

#include "platform/engine/FrameSystem.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Selectable.h"

namespace engine {

class Engine;
class FocusGroup;

// Drives the menus without a finger (a game pad): a focus that moves between the widgets of
// the menus on screen and acts on the one it is on. Only widgets under a shown FocusGroup
// count, and only those a finger could tap now: shown, interactable and not covered by
// something drawn over their centre. The focused widget is drawn with a ring (hasFocus).
//
// The first use on a menu only shows where the focus is (the group's firstSelected, else its
// first widget); after that a direction moves it to the nearest widget that way, submit taps
// the focused button, and cancel taps the cancel button of a shown group. On a focused slider
// left and right change the value by a tenth of its range instead (one step for whole numbers).
class FocusNavigator : public FrameSystem {
 public:
  explicit FocusNavigator(Engine& engine);

  // A menu that takes the focus is on screen: the pad's directions and buttons belong here.
  bool Engaged() const;
  // A screen direction: x to the right, y downwards.
  void Move(Vector2 direction);
  void Submit();
  void Cancel();
  Selectable* focused() const { return focus.Get(); }

  // A focus that can no longer be reached (its menu closed, a dialogue covers it) is dropped.
  void BeginFrame() override;

 private:
  struct Candidate {
    Selectable* widget;
    Vector2 centre;
  };
  std::vector<Candidate> Candidates() const;
  bool Reachable(const Selectable& widget) const;
  // Shows the focus where a menu starts; false when there is nothing to focus.
  bool FocusFirst(const std::vector<Candidate>& candidates);
  bool IsCandidate(const std::vector<Candidate>& candidates, const Selectable* widget) const;
  void SetFocus(Selectable* widget);
  static Vector2 CentreOf(const Selectable& widget);

  Engine& engine;
  Handle<Selectable> focus;
};

}  // namespace engine
