#pragma once
#include <string>

#include "platform/engine/Component.h"

// Lets on-screen buttons hold the engine's named inputs that the input record reads ("Jump",
// "Use", "Throw Grenade"), as a key or a pad button would: a button's press holds the input,
// its release lets go. The input record reads the change in the next frame.
class OnScreenInputs : public engine::Component {
 public:
  void Hold(std::string input);
  void Release(std::string input);
};
