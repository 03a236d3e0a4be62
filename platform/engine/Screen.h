#pragma once
#include "platform/engine/Math.h"

namespace engine {

// The window the game is shown in, in the window's own coordinates (those of pointer events).
// The front end keeps it up to date as the window opens and is resized; headless runs keep
// 1280×720, the canvas's reference size. The canvas is laid out for it (CanvasScaling).
class Screen {
 public:
  static Vector2 size() { return current; }
  // A size without area is ignored.
  static void SetSize(Vector2 windowSize);

 private:
  friend class Engine;
  static Vector2 current;
};

}  // namespace engine
