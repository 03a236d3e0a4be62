#pragma once
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/engine/Math.h"

namespace engine {
class Engine;
}

// A finger on the screen's widgets, as a tester or the autoplay bot uses it: at the centre of
// the widget named by its path (Canvas/Panel/Button), refused when a player could not touch
// it. The pointer events go to the engine's event system; the frame that handles them is the
// caller's next step.
class ScreenTaps {
 public:
  explicit ScreenTaps(engine::Engine& engine) : engine(engine) {}

  // Why the widget at `path` cannot be touched now (missing, hidden, covered by another widget
  // or not interactable); nothing when it can.
  std::optional<std::string> WhyNotTappable(const std::string& path) const;
  // A finger down and up at once; a finger put down and kept there; that finger lifted. Each
  // returns why it could not be done, nothing when it was.
  std::optional<std::string> Tap(const std::string& path);
  std::optional<std::string> Press(const std::string& path);
  std::optional<std::string> Release(const std::string& path);

 private:
  // WhyNotTappable, and where the finger goes when it can be tapped.
  std::optional<std::string> Reach(const std::string& path, engine::Vector2& centre) const;

  engine::Engine& engine;
  int nextPointer = 1;
  std::unordered_map<std::string, int> held;  // path -> the finger on it
};
