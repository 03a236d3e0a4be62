#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  bool operator==(const Color&) const = default;
};

// Rotation from Euler angles in degrees, applied in the order Z, X, Y (roll, pitch, yaw),
// the convention scene files and look controllers use.
Quaternion EulerDegrees(const Vector3& degrees);
Vector3 ToEulerDegrees(const Quaternion& rotation);

// The shortest turn from one angle to another, in degrees within (-180, 180].
float DeltaAngle(float fromDegrees, float toDegrees);
// The yaw in degrees that faces the level part of `direction` (+Z is yaw 0, +X is 90), reached
// from `yaw` by a turn of at most `maxDegrees`; `yaw` itself when the direction is vertical.
float YawTowards(float yaw, const Vector3& direction, float maxDegrees);

}  // namespace engine
