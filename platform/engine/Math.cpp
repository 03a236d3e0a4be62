#include "platform/engine/Math.h"

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace engine {

Quaternion EulerDegrees(const Vector3& degrees) {
  const Vector3 r = glm::radians(degrees);
  return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

Vector3 ToEulerDegrees(const Quaternion& rotation) {
  float yaw = 0, pitch = 0, roll = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(rotation), yaw, pitch, roll);
  Vector3 degrees = glm::degrees(Vector3(pitch, yaw, roll));
  for (int i = 0; i < 3; ++i) {
    if (degrees[i] < 0) degrees[i] += 360.0f;
  }
  return degrees;
}

}  // namespace engine
