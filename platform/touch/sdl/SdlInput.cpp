/*
 * Sorts SDL events to the touch router, the desktop bindings or the game pads. Whether the pointer
 * is captured decides where the mouse goes: to the bindings as keys and relative motion, or to the
 * router as one more finger. KeyChanged watches for a key that flips the capture and lets go of
 * what the mouse held on the side it leaves. Touches are given small pointer ids that last from
 * finger down to finger up.
 */
#include "platform/touch/sdl/SdlInput.h"

#include "platform/engine/Engine.h"
#include "platform/touch/DesktopInput.h"
#include "platform/touch/OnScreenControls.h"

namespace touch {

using engine::Vector2;

namespace {

// Hands the loaded table to the desktop bindings, then returns the one they hold, so keys and pads
// share a table. It runs in the constructor's initialiser list, so the class must declare
// `desktop` before `pads`.
const KeyBindings& Loaded(DesktopInput& desktop, const std::filesystem::path& bindingsFile) {
  desktop.Use(KeyBindings::Load(bindingsFile));
  return desktop.bindings();
}

}  // namespace

SdlInput::SdlInput(engine::Engine& engine, const std::filesystem::path& bindingsFile)
    : router(engine.Service<OnScreenControls>().fingers()),
      desktop(engine.Service<DesktopInput>()),
      pads(engine, Loaded(desktop, bindingsFile)) {
  // Android's back button pauses the game rather than closing it.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

void SdlInput::HandleEvent(const SDL_Event& event, Vector2 windowSize) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: Finger(event.tfinger, windowSize); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches also arrive as mouse events; they are taken as fingers already.
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // With the pointer captured the buttons are keys of the bindings table (fire, aim);
      // otherwise the left one is a finger.
      if (desktop.pointerCaptured()) {
        if (event.button.button == SDL_BUTTON_LEFT) desktop.Key("Mouse Left", down);
        if (event.button.button == SDL_BUTTON_RIGHT) desktop.Key("Mouse Right", down);
        break;
      }
      if (event.button.button != SDL_BUTTON_LEFT) break;
      lastMouse = Vector2(event.button.x, event.button.y);
      router.MouseButton(down, lastMouse, windowSize);
      break;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      // Kept while captured too, because KeyChanged needs a position for lifting the mouse finger.
      lastMouse = Vector2(event.motion.x, event.motion.y);
      if (desktop.pointerCaptured()) {
        desktop.PointerMotion(Vector2(event.motion.xrel, event.motion.yrel));
      } else {
        router.MouseMove(lastMouse, windowSize);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: KeyChanged(event.key, windowSize); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: pads.HandleEvent(event); break;
    case SDL_WINDOWEVENT:
      // Key releases go to another window once the focus is lost, so held keys are let go now.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) desktop.ReleaseKeys();
      break;
    default: break;
  }
}

void SdlInput::Finger(const SDL_TouchFingerEvent& finger, Vector2 windowSize) {
  // The mouse as SDL's own pretend finger would arrive twice.
  if (finger.touchId == SDL_MOUSE_TOUCHID) return;
  // SDL gives touch positions as fractions of the window: x = 0.25 in a window 800 wide is 200.
  const Vector2 point(finger.x * windowSize.x, finger.y * windowSize.y);
  const auto key = std::make_pair(finger.touchId, finger.fingerId);
  if (finger.type == SDL_FINGERDOWN) {
    // Ids count up from 0 and are not used again after a finger lifts, which keeps them apart from
    // the mouse's -1. A second down for a known finger keeps its id.
    const auto [it, added] = pointerIds.try_emplace(key, nextPointerId);
    if (added) ++nextPointerId;
    router.FingerDown(it->second, point, windowSize);
    return;
  }
  const auto it = pointerIds.find(key);
  // A move or lift whose finger never went down here has no pointer id and is dropped.
  if (it == pointerIds.end()) return;
  if (finger.type == SDL_FINGERMOTION) {
    router.FingerMove(it->second, point, windowSize);
  } else {
    router.FingerUp(it->second, point, windowSize);
    pointerIds.erase(it);
  }
}

void SdlInput::KeyChanged(const SDL_KeyboardEvent& key, Vector2 windowSize) {
  const bool wasCaptured = desktop.pointerCaptured();
  // Scancode names stand for the key's place on the keyboard, whatever the layout. This call may
  // flip the capture, which is why the state was read before it.
  desktop.Key(SDL_GetScancodeName(key.keysym.scancode), key.type == SDL_KEYDOWN);
  if (desktop.pointerCaptured() == wasCaptured) return;
  if (desktop.pointerCaptured()) {
    router.MouseButton(false, lastMouse, windowSize);  // the mouse finger lifts
  } else {
    // Their releases would now go to the finger.
    desktop.Key("Mouse Left", false);
    desktop.Key("Mouse Right", false);
  }
  SDL_SetRelativeMouseMode(desktop.pointerCaptured() ? SDL_TRUE : SDL_FALSE);
}

}  // namespace touch
