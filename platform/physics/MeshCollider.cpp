/*
 * Turns vertex and index lists into a static Bullet triangle mesh. CreateShape checks the lists
 * first, then builds a shape that owns its own scaled copy of the triangles, so later edits to the
 * fields do not reach it until a new shape is made.
 */
#include "platform/physics/MeshCollider.h"

#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/physics/BulletBridge.h"

namespace physics {
namespace {
const engine::Registration<MeshCollider> registration("MeshCollider", [](engine::TypeBuilder<MeshCollider>& type) {
  type.Inherit<engine::Collider>()
      .Field("vertices", &MeshCollider::vertices)
      .Field("triangles", &MeshCollider::triangles);
});

// Filled before the shape that reads it is made, and dropped after it.
struct TriangleData {
  TriangleData(const std::vector<engine::Vector3>& vertices, const std::vector<int>& triangles,
               const engine::Vector3& scale) {
    // Indexes without a range check, so CreateShape must have checked each entry before this runs.
    const auto at = [&](size_t i) { return ToBullet(vertices[static_cast<size_t>(triangles[i])] * scale); };
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) mesh.addTriangle(at(i), at(i + 1), at(i + 2));
  }
  btTriangleMesh mesh;
};

// Base classes are built in the order listed, so TriangleData must stay first: Bullet's
// constructor reads the mesh through the pointer it is given.
class TriangleMeshShape : private TriangleData, public btBvhTriangleMeshShape {
 public:
  TriangleMeshShape(const std::vector<engine::Vector3>& vertices, const std::vector<int>& triangles,
                    const engine::Vector3& scale)
      : TriangleData(vertices, triangles, scale), btBvhTriangleMeshShape(&mesh, true) {}
};

}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const engine::Vector3& scale) const {
  if (triangles.empty()) {
    Complain("it has no triangles, so it has no shape");
    return nullptr;
  }
  if (triangles.size() % 3 != 0) {
    Complain("triangles has " + std::to_string(triangles.size()) +
             " entries, expected three per triangle; it has no shape");
    return nullptr;
  }
  // With 4 vertices the valid entries are 0 to 3; the first one outside is logged and ends the
  // build.
  for (size_t i = 0; i < triangles.size(); ++i) {
    if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size()) {
      Complain("triangles entry " + std::to_string(i) + " is " + std::to_string(triangles[i]) + ", but there are " +
               std::to_string(vertices.size()) + " vertices; it has no shape");
      return nullptr;
    }
  }
  return std::make_unique<TriangleMeshShape>(vertices, triangles, scale);
}

}  // namespace physics
