#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Button.h"

// Taps a button when an engine input is pressed: Escape, P, Android's back button and a pad's
// Start tap the pause button, and the next press taps resume on the pause panel. A button a
// finger could not tap now (hidden, not interactable, or covered by a panel opened over it, as
// the pause button is by the pause panel and the result panels) is skipped; one press taps one
// button only, so pausing does not resume in the same frame.
//
// Held, the input holds the button instead, as a finger would (fire, aim, crouch): the
// button's press bindings run when the input goes down and its release bindings when it comes
// up, also while the button is hidden (a pad fires with automatic fire on).
class ButtonShortcut : public engine::Component {
 public:
  std::string input;
  engine::Handle<engine::Button> button;
  bool held = false;

  void Update() override;
};
