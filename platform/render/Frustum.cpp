#include "platform/render/Frustum.h"

namespace render {

Frustum::Frustum(const engine::Matrix4& m) {
  // Each clip-space bound (−w ≤ x ≤ w and so on) is a plane in world space: the last row of
  // the matrix plus or minus one of the others.
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (glm::vec4& plane : planes) plane /= glm::length(glm::vec3(plane));
}

bool Frustum::Touches(engine::Vector3 center, float radius) const {
  for (const glm::vec4& plane : planes) {
    if (glm::dot(glm::vec3(plane), center) + plane.w < -radius) return false;
  }
  return true;
}

}  // namespace render
