#pragma once
#include "platform/engine/Math.h"

namespace physics {

// An axis-aligned box in world space.
struct Bounds {
  engine::Vector3 min{0.0f};
  engine::Vector3 max{0.0f};

  engine::Vector3 center() const { return (min + max) * 0.5f; }
  engine::Vector3 size() const { return max - min; }
};

}  // namespace physics
