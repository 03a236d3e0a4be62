#pragma once
#include <SDL2/SDL.h>

#include <filesystem>
#include <map>
#include <utility>

#include "platform/engine/Math.h"
#include "platform/touch/sdl/GamePads.h"

namespace engine {
class Engine;
}

namespace touch {

class DesktopInput;
class TouchRouter;

// Hands SDL's events to the on-screen controls and the desktop bindings: touch fingers, and
// the mouse while its left button is held, are fingers (TouchRouter); keys drive the engine's
// named inputs through the bindings table (DesktopInput); the capture key switches the mouse
// to relative mode, where its movement looks instead of acting as a finger.
class SdlInput {
 public:
  // Loads the bindings table; throws BindingsError naming the file and the entry.
  SdlInput(engine::Engine& engine, const std::filesystem::path& bindingsFile);

  // Every event of the frame, before the frame is stepped. windowSize is the window's size in
  // the units of mouse positions (SDL_GetWindowSize).
  void HandleEvent(const SDL_Event& event, engine::Vector2 windowSize);

 private:
  void Finger(const SDL_TouchFingerEvent& finger, engine::Vector2 windowSize);
  void KeyChanged(const SDL_KeyboardEvent& key, engine::Vector2 windowSize);

  TouchRouter& router;
  DesktopInput& desktop;
  GamePads pads;
  // SDL's finger ids are per touch device and 64 bits wide; the router takes small ints.
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> pointerIds;
  int nextPointerId = 0;
  engine::Vector2 lastMouse{0.0f, 0.0f};
};

}  // namespace touch
