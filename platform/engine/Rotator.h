#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

// Turns its object steadily about its own up axis (a model on show, a radar dish), on game
// time: it stands still while the game is paused. On real time it turns on whatever the time
// scale (a menu's show piece, which the menu may be reached with while time is stopped).
class Rotator : public Component {
 public:
  float degreesPerSecond = 30.0f;
  bool realTime = false;

  void Update() override;
};

}  // namespace engine
