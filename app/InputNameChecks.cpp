/*
 * Walks each component of a built scene and tests the input names stored in it in two ways. A
 * ButtonShortcut's name is looked up in the key bindings. For the UI components BindingListsOf
 * knows, each call aimed at an OnScreenInputs has its argument looked up through GameReads.
 * Problems are gathered in scene order and none stops the walk.
 */
#include "app/InputNameChecks.h"

#include <algorithm>
#include <variant>

#include "game/controls/ButtonShortcut.h"
#include "game/controls/InputControl.h"
#include "game/controls/OnScreenInputs.h"
#include "game/session/ShownEvent.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"
#include "platform/touch/KeyBindings.h"

namespace {

// Points into the component it was made from and owns nothing, so it must not outlive that
// component.
struct BindingList {
  const char* field;
  const std::vector<engine::Binding>* bindings;
};

// Every list of bindings a component of these types calls.
std::vector<BindingList> BindingListsOf(const engine::Component& component) {
  // A component type with binding lists of its own has to be added here, or its calls go
  // unchecked.
  if (const auto* button = dynamic_cast<const engine::Button*>(&component)) {
    return {{"onClick", &button->onClick}, {"onPress", &button->onPress}, {"onRelease", &button->onRelease}};
  }
  if (const auto* slider = dynamic_cast<const engine::Slider*>(&component)) {
    return {{"onValueChanged", &slider->onValueChanged}};
  }
  if (const auto* shown = dynamic_cast<const ShownEvent*>(&component)) return {{"onShown", &shown->onShown}};
  return {};
}

bool GameReads(const std::string& input) {
  // Only button names are searched; a name found just among the axes counts as not read.
  const std::vector<std::string>& read = InputControl::EngineButtons();
  return std::find(read.begin(), read.end(), input) != read.end();
}

}  // namespace

std::vector<std::string> CheckInputNames(const engine::BuiltScene& scene, const std::string& label,
                                         const touch::KeyBindings* bindings) {
  std::vector<std::string> problems;
  for (const auto& object : scene.objects) {
    const auto problem = [&](const std::string& what) {
      problems.push_back(label + ": \"" + object->Path() + "\": " + what);
    };
    for (const auto& component : object->components()) {
      const auto* shortcut = dynamic_cast<const ButtonShortcut*>(component.get());
      if (shortcut && bindings && !bindings->Defines(shortcut->input)) {
        problem("ButtonShortcut \"input\" names \"" + shortcut->input +
                "\", which no key or pad button in input/bindings.json drives");
      }
      for (const BindingList& list : BindingListsOf(*component)) {
        for (const engine::Binding& binding : *list.bindings) {
          // The cast gives null for an empty target as well as for one of another class, so both
          // are passed over.
          if (!dynamic_cast<const OnScreenInputs*>(binding.target.Get())) continue;
          // get_if gives null when the argument is not text; such a call is skipped, not reported.
          const auto* input = std::get_if<std::string>(&binding.argument);
          if (!input || GameReads(*input)) continue;
          problem(component->Type().name + " \"" + list.field + "\" calls OnScreenInputs." + binding.method + "(\"" +
                  *input + "\"), an input the game does not read");
        }
      }
    }
  }
  return problems;
}
