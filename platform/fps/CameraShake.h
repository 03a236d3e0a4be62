#pragma once
#include "platform/engine/Math.h"

namespace fps {

// Camera shake from blasts and heavy hits: whoever makes one adds it; the camera reads the
// sum each frame. Shakes fade on game time and are felt less the further the camera is from
// where they started.
class CameraShake {
 public:
  // A shake of `strength` degrees at its source, felt up to `radius` metres away, fading over
  // `seconds`.
  static void Add(const engine::Vector3& source, float strength, float radius, float seconds);
  // The view offset (pitch, yaw, roll in degrees) for a camera at `position` now.
  static engine::Vector3 Offset(const engine::Vector3& position);
  // Forgets every shake (a new scene).
  static void Clear();
};

}  // namespace fps
