/*
 * Turns an engine input into a button action each frame, by one of two routes. Held mode runs the
 * button's press and release bindings directly, while tap mode calls Press, and only if the event
 * system can reach the button. Tapping shortcuts share one table of frames, so a press is spent
 * once.
 */
#include "game/controls/ButtonShortcut.h"

#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/EventSystem.h"

namespace {

const engine::Registration<ButtonShortcut> registration("ButtonShortcut", [](engine::TypeBuilder<ButtonShortcut>& type) {
  type.Field("input", &ButtonShortcut::input).Field("button", &ButtonShortcut::button).Field("held", &ButtonShortcut::held);
});

// The frame in which each input's press last tapped a button.
std::unordered_map<std::string, long long>& TappedFrames() {
  static std::unordered_map<std::string, long long> frames;
  return frames;
}

}  // namespace

void ButtonShortcut::Update() {
  if (!button) return;
  const engine::Input& engineInput = engine::Input::current();
  if (held) {
    const auto invoke = [](const std::vector<engine::Binding>& bindings) {
      for (const engine::Binding& binding : bindings) binding.Invoke();
    };
    if (engineInput.GetButtonDown(input)) invoke(button->onPress);
    if (engineInput.GetButtonUp(input)) invoke(button->onRelease);
    return;
  }
  if (!engineInput.GetButtonDown(input)) return;
  long long& tapped = TappedFrames()[input];
  const long long frame = engine::Time::frameCount();
  // The frame is recorded only after this test, so a shortcut whose button is covered leaves the
  // press to another one on the same input.
  if (tapped == frame || !engine::Engine::current().Service<engine::EventSystem>().Reachable(*button)) return;
  tapped = frame;
  button->Press();
}
