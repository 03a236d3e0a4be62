#pragma once
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/FrameSystem.h"
#include "platform/engine/Math.h"
#include "platform/touch/KeyBindings.h"

namespace engine {
class Engine;
class Input;
}  // namespace engine

namespace touch {

// The keyboard and mouse of a desktop as extra bindings of the engine's named inputs. A bound
// key holds its input while it is down (an input with several keys, while any of them is
// down). The capture key captures the mouse pointer and frees it again; while it is captured,
// the mouse's movement feeds the engine's raw axes "Mouse X" and "Mouse Y", per frame.
class DesktopInput : public engine::FrameSystem {
 public:
  // Raw look units per window pixel of mouse movement.
  static constexpr float axisPerPixel = 0.1f;

  explicit DesktopInput(engine::Engine& engine);

  void Use(KeyBindings table);
  const KeyBindings& bindings() const { return keys; }

  // A key, by its name in the bindings table, went down or came up. A key reported down again
  // while it is held (auto-repeat) changes nothing.
  void Key(std::string_view name, bool down);
  // Lets go of every key held (the window lost the keyboard focus, so their releases would
  // never arrive).
  void ReleaseKeys();

  bool pointerCaptured() const { return captured; }
  // Mouse movement in window pixels (y down) while the pointer is captured.
  void PointerMotion(engine::Vector2 windowDelta);

  // Point 1 of the frame: the movement gathered since the last frame becomes the raw axes.
  void BeginFrame() override;

 private:
  // Feeds the named input as held while any of its keys is down.
  void Refresh(const std::string& name);

  engine::Input& input;
  KeyBindings keys;
  std::set<std::string, std::less<>> heldKeys;
  bool captured = false;
  engine::Vector2 pendingMotion{0.0f, 0.0f};
};

}  // namespace touch
