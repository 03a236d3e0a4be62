#pragma once
#include <array>

#include "platform/engine/Math.h"

namespace render {

// The volume a camera sees, as six inward-facing planes, for culling what lies outside.
class Frustum {
 public:
  explicit Frustum(const engine::Matrix4& viewProjection);

  // False only when the sphere lies wholly outside.
  bool Touches(engine::Vector3 center, float radius) const;

 private:
  std::array<glm::vec4, 6> planes;
};

}  // namespace render
