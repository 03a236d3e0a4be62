#include "platform/engine/ui/Button.h"

namespace engine {
namespace {

const Registration<Button> registration("Button", [](TypeBuilder<Button>& type) {
  type.Inherit<Selectable>()
      .Field("onClick", &Button::onClick)
      .Field("onPress", &Button::onPress)
      .Field("onRelease", &Button::onRelease)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor)
      .Method("Press", &Button::Press);
});

// A copy, so that a call that edits the list (or destroys the button) cannot upset the loop.
void InvokeAll(std::vector<Binding> bindings) {
  for (const Binding& binding : bindings) binding.Invoke();
}

}  // namespace

void Button::Press() {
  if (!interactable || !isActiveAndEnabled()) return;
  OnPointerDown({});
  OnPointerUp({}, true);
}

void Button::OnPointerDown(Vector2) {
  ++heldPointers;
  InvokeAll(onPress);
}

void Button::OnPointerUp(Vector2, bool over) {
  if (heldPointers > 0) --heldPointers;
  InvokeAll(onRelease);
  if (over && interactable) InvokeAll(onClick);
}

}  // namespace engine
