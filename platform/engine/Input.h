#pragma once
#include <string>
#include <unordered_map>

#include "platform/engine/FrameSystem.h"

namespace engine {

class Engine;

// The engine's named inputs ("Jump", "Use", "Pause", raw axes "Mouse X", "Xbox Dpad X"),
// fed by the keyboard, the mouse, a game pad or a test script. Presses and releases read
// as such for exactly one frame: the frame after the change was fed in.
class Input : public FrameSystem {
 public:
  explicit Input(Engine&) {}
  static Input& current();

  void SetButton(const std::string& name, bool held);
  void SetAxis(const std::string& name, float value);

  bool GetButton(const std::string& name) const;
  bool GetButtonDown(const std::string& name) const;
  bool GetButtonUp(const std::string& name) const;
  float GetAxisRaw(const std::string& name) const;

  void BeginFrame() override;

 private:
  struct ButtonState {
    bool fed = false;   // what the devices say now
    bool held = false;  // what this frame reads
    bool down = false;
    bool up = false;
  };
  std::unordered_map<std::string, ButtonState> buttons;
  std::unordered_map<std::string, float> axes;
};

}  // namespace engine
