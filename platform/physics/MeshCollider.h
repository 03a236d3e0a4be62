#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace physics {

// A triangle mesh in the object's local space (around the collider's centre), scaled with the
// object: `triangles` holds three vertex indexes per triangle. Always static, even under a
// Rigidbody; it blocks and, as a trigger, reports from both faces of each triangle.
class MeshCollider : public engine::Collider {
 public:
  std::vector<engine::Vector3> vertices;
  std::vector<int> triangles;

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const engine::Vector3& scale) const override;
  bool CanMove() const override { return false; }
};

}  // namespace physics
