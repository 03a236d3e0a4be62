#pragma once
// How glTF's conventions map onto the engine's, shared by the model reader and the model
// generator so the two stay each other's inverse.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Math.h"

namespace engine::gltf {

// glTF's axes are right-handed with +X on the model's left; the engine's are left-handed with
// +X on its right. Mirroring X maps one onto the other (and turns faces inside out, so
// triangles are taken the other way round).
inline Vector3 Mirrored(Vector3 v) { return {-v.x, v.y, v.z}; }
inline Quaternion Mirrored(Quaternion q) { return {q.w, q.x, -q.y, -q.z}; }
inline Matrix4 Mirrored(const Matrix4& m) {
  const Matrix4 flip = glm::scale(Matrix4(1.0f), Vector3(-1.0f, 1.0f, 1.0f));
  return flip * m * flip;
}

// glTF colours are linear; the engine shades stored (sRGB) values as they stand.
inline float ToSrgb(float linear) {
  linear = std::clamp(linear, 0.0f, 1.0f);
  return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}
inline float ToLinear(float srgb) {
  return srgb <= 0.04045f ? srgb / 12.92f : std::pow((srgb + 0.055f) / 1.055f, 2.4f);
}

}  // namespace engine::gltf
