#pragma once
#include "platform/engine/Model.h"

namespace engine {

// Curved primitives come in three tessellations: full for what is near, low and minimal for
// what covers fewer pixels. Boxes and planes are the same in all.
enum class MeshDetail { Full, Low, Minimal };
inline constexpr int meshDetailCount = 3;

// The unit primitive, sized as Primitive describes, with smooth normals on curved surfaces
// and flat ones on faces and caps; white and tinted.
MeshData BuildPrimitiveMesh(Primitive primitive, MeshDetail detail = MeshDetail::Full);

}  // namespace engine
