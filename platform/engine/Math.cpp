/*
 * Converts between Euler degrees and quaternions, and finds the shorter way round between angles,
 * which YawTowards uses to limit a turn.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>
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
    // Moves negative angles up a full turn, so -90 reads as 270.
    if (degrees[i] < 0) degrees[i] += 360.0f;
  }
  return degrees;
}

float DeltaAngle(float fromDegrees, float toDegrees) {
  // From 350 to 10 the remainder is -340, which the last correction turns into 20.
  const float turn = std::fmod(toDegrees - fromDegrees, 360.0f);
  if (turn > 180.0f) return turn - 360.0f;
  if (turn <= -180.0f) return turn + 360.0f;
  return turn;
}

float YawTowards(float yaw, const Vector3& direction, float maxDegrees) {
  if (std::abs(direction.x) + std::abs(direction.z) < 1e-6f) return yaw;
  const float wanted = glm::degrees(std::atan2(direction.x, direction.z));
  // The sum is not wrapped: yaw 350 towards 90 by at most 30 gives 380.
  return yaw + std::clamp(DeltaAngle(yaw, wanted), -maxDegrees, maxDegrees);
}

}  // namespace engine
