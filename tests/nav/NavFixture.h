#pragma once
#include <string>

#include "platform/engine/Math.h"
#include "platform/nav/NavGeometry.h"
#include "tests/fps/FpsScene.h"

namespace nav_testing {

// "[x, y, z]" for scene JSON.
std::string Triple(const engine::Vector3& v);
// A solid box object entry (comma-led), on layer 0 unless given.
std::string Box(const std::string& name, const engine::Vector3& centre, const engine::Vector3& size, int layer = 0);

// Geometry of a 40 m square of ground with a tall post in a corner (so that its bounds never
// change), and a wall across the middle when asked.
nav::NavGeometry SquareWithPost(bool wall);

// A headless engine holding a scene of a flat 40 m square of ground with a navigation
// surface, plus `objects` (JSON object entries, comma-led).
class NavScene : public fps_testing::FpsScene {
 public:
  explicit NavScene(const std::string& objects);
  void RunFor(float seconds) { engine.RunFor(seconds); }
};

}  // namespace nav_testing
