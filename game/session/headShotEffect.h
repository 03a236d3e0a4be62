#pragma once
#include "platform/engine/Component.h"

// Takes the head-shot banner down a second (real time) after the scene's event asks for it.
class headShotEffect : public engine::Component {
 public:
  void DisableEffect();

 private:
  engine::Sequence stopEffect();
};
