#pragma once
#include <vector>

#include "platform/engine/Binding.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Selectable.h"

namespace engine {

// A tappable widget. Menus use onClick; on-screen controls held by a finger (fire, aim) use
// onPress and onRelease.
class Button : public Selectable {
 public:
  // A tap: the pointer goes down and comes up over the button.
  std::vector<Binding> onClick;
  // The pointer goes down on the button.
  std::vector<Binding> onPress;
  // The pointer that went down on the button comes up, wherever it is then, and even if the
  // button was made non-interactable or hidden meanwhile: a held control is always let go.
  std::vector<Binding> onRelease;

  // What the button's own graphic is tinted by (its colour times the tint) in each state: as
  // it stands, while a pointer holds it, and while it is not interactable. A pair of buttons
  // that shows a setting (on / off) tints the one in force, the non-interactable one, as the
  // chosen one.
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color pressedColor{0.72f, 0.72f, 0.72f, 1.0f};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.7f};

  // A whole tap from code (a keyboard shortcut, a script): press, release and click, if the
  // button can be tapped now.
  void Press();

  // A pointer that went down on the button has not come up yet (drawn as pressed).
  bool IsHeld() const { return heldPointers > 0; }

  void OnPointerDown(Vector2 point) override;
  void OnPointerUp(Vector2 point, bool over) override;

 private:
  int heldPointers = 0;
};

}  // namespace engine
