#pragma once
#include "platform/engine/Math.h"

// The autoplay bot thinks of the ground as a map: distances and directions along it, heights
// left out.
inline engine::Vector3 Flat(const engine::Vector3& v) { return {v.x, 0.0f, v.z}; }

inline float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) { return glm::length(Flat(a - b)); }
