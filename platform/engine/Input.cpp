/*
 * Devices write the fed state at any moment, and BeginFrame turns it into the held, down and up
 * flags that the button getters read. Axes skip that step and read as last set. Names never fed
 * read as released or 0.
 */
#include "platform/engine/Input.h"

#include "platform/engine/Engine.h"

namespace engine {

Input& Input::current() { return Engine::current().Service<Input>(); }

void Input::SetButton(const std::string& name, bool held) { buttons[name].fed = held; }

void Input::SetAxis(const std::string& name, float value) { axes[name] = value; }

bool Input::GetButton(const std::string& name) const {
  auto it = buttons.find(name);
  return it != buttons.end() && it->second.held;
}

bool Input::GetButtonDown(const std::string& name) const {
  auto it = buttons.find(name);
  return it != buttons.end() && it->second.down;
}

bool Input::GetButtonUp(const std::string& name) const {
  auto it = buttons.find(name);
  return it != buttons.end() && it->second.up;
}

float Input::GetAxisRaw(const std::string& name) const {
  auto it = axes.find(name);
  return it == axes.end() ? 0.0f : it->second;
}

void Input::BeginFrame() {
  for (auto& [name, state] : buttons) {
    // Both edges compare against the previous frame's held, so held is overwritten last. A press
    // fed and taken back between two calls leaves no edge.
    state.down = state.fed && !state.held;
    state.up = !state.fed && state.held;
    state.held = state.fed;
  }
}

}  // namespace engine
