/*
 * Turns key events and mouse movement into named buttons and axes on the engine's input. Key
 * events update the set of held keys and refresh the bound input at once, while movement
 * accumulates until BeginFrame hands it over. Keys stay in the set even when unbound, so repeats
 * are recognised for them too.
 */
#include "platform/touch/DesktopInput.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace touch {

DesktopInput::DesktopInput(engine::Engine& engine) : input(engine.Service<engine::Input>()) {}

void DesktopInput::Use(KeyBindings table) {
  // Runs before the table changes, because the old bindings tell which inputs the held keys drive;
  // an input missing from the new table would otherwise stay held.
  ReleaseKeys();
  keys = std::move(table);
}

void DesktopInput::Key(std::string_view name, bool down) {
  if (down == heldKeys.contains(name)) return;
  if (down) {
    heldKeys.emplace(name);
  } else {
    heldKeys.erase(heldKeys.find(name));
  }
  const std::string* bound = keys.InputOf(name);
  if (!bound) return;
  if (*bound != KeyBindings::capturePointer) {
    Refresh(*bound);
  } else if (down) {
    captured = !captured;
    pendingMotion = engine::Vector2(0.0f);
  }
}

void DesktopInput::ReleaseKeys() {
  const std::set<std::string, std::less<>> released = std::move(heldKeys);
  heldKeys.clear();
  for (const std::string& key : released) {
    const std::string* bound = keys.InputOf(key);
    if (bound && *bound != KeyBindings::capturePointer) Refresh(*bound);
  }
}

void DesktopInput::PointerMotion(engine::Vector2 windowDelta) {
  if (captured) pendingMotion += windowDelta;
}

void DesktopInput::BeginFrame() {
  input.SetAxis("Mouse X", pendingMotion.x * axisPerPixel);
  input.SetAxis("Mouse Y", -pendingMotion.y * axisPerPixel);
  pendingMotion = engine::Vector2(0.0f);
}

void DesktopInput::Refresh(const std::string& name) {
  bool held = false;
  // With "W" and "Up" both bound to "Forward", lifting "W" leaves "Forward" held until "Up" lifts
  // too.
  for (const std::string& key : keys.KeysOf(name)) held = held || heldKeys.contains(key);
  input.SetButton(name, held);
}

}  // namespace touch
