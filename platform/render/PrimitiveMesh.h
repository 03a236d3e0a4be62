#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Model.h"

namespace render {

struct MeshVertex {
  engine::Vector3 position;
  engine::Vector3 normal;
};

// An indexed triangle list. Seen from outside, triangles wind clockwise on screen: the
// engine's world is left-handed, so (b − a) × (c − a) points out of the surface.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

// Curved primitives come in three tessellations: full for what is near, low and minimal for
// what covers fewer pixels. Boxes and planes are the same in all.
enum class MeshDetail { Full, Low, Minimal };
inline constexpr int meshDetailCount = 3;

// The unit primitive, sized as engine::Primitive describes, with smooth normals on curved
// surfaces and flat ones on faces and caps.
MeshData BuildPrimitiveMesh(engine::Primitive primitive, MeshDetail detail = MeshDetail::Full);

}  // namespace render
