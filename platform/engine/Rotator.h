#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

// Turns its object steadily about its own up axis (a model on show, a radar dish), on game
// time: it stands still while the game is paused.
class Rotator : public Component {
 public:
  float degreesPerSecond = 30.0f;

  void Update() override;
};

}  // namespace engine
