#pragma once
#include <string>
#include <unordered_map>

#include "platform/engine/FrameSystem.h"
#include "platform/touch/TouchRouter.h"

namespace engine {
class Engine;
}

namespace touch {

// The named axes of the on-screen controls: the movement stick ("Horizontal", "Vertical",
// each in [-1, 1], "Vertical" positive forward) and the look pad ("Mouse X", "Mouse Y", the
// finger's movement in this frame, see TouchRouter). Fingers drive them; an axis no finger
// drives reads the value a test script holds it at, else 0.
class OnScreenControls : public engine::FrameSystem {
 public:
  explicit OnScreenControls(engine::Engine& engine);
  static OnScreenControls& current();

  float GetAxis(const std::string& name) const;
  // Holds an axis at a value until it is changed.
  void HoldAxis(const std::string& name, float value);

  // Where finger and mouse events go.
  TouchRouter& fingers() { return router; }
  const TouchRouter& fingers() const { return router; }

  void BeginFrame() override;

 private:
  TouchRouter router;
  std::unordered_map<std::string, float> held;
};

}  // namespace touch
