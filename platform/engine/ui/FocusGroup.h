#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace engine {

class Button;
class Selectable;

// Marks a menu, panel or dialogue whose widgets a game pad can reach: while the object is
// shown, the FocusNavigator moves its focus between the buttons and sliders under it that a
// finger could tap now. The HUD's own controls carry none, so in play the pad stays the game's.
class FocusGroup : public Component {
 public:
  // Where the focus goes first when the pad is used on this menu (else its first widget).
  Handle<Selectable> firstSelected;
  // What the pad's back button taps here (close, back, resume), if anything.
  Handle<Button> cancelButton;
};

}  // namespace engine
