#pragma once
#include "platform/engine/Math.h"

namespace engine {

// One finger (or the mouse acting as one) going down, moving or coming up, in reference
// pixels with the origin at the top-left of the screen.
struct PointerEvent {
  enum class Phase { Down, Move, Up };
  Phase phase = Phase::Down;
  int pointerId = 0;
  Vector2 position{0.0f, 0.0f};
};

}  // namespace engine
