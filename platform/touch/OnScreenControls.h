#pragma once
#include <string>
#include <unordered_map>

#include "platform/engine/FrameSystem.h"

namespace engine {
class Engine;
}

namespace touch {

// The named axes of the on-screen controls: the movement stick ("Horizontal",
// "Vertical", each in [-1, 1]) and the look pad ("Mouse X", "Mouse Y", the finger's
// movement in this frame). Fingers, or a test script holding an axis, feed them.
class OnScreenControls : public engine::FrameSystem {
 public:
  explicit OnScreenControls(engine::Engine&) {}
  static OnScreenControls& current();

  float GetAxis(const std::string& name) const;
  // Holds an axis at a value until it is changed.
  void HoldAxis(const std::string& name, float value);

 private:
  std::unordered_map<std::string, float> held;
};

}  // namespace touch
