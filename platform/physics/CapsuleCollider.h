#pragma once
#include "platform/physics/Collider.h"

namespace physics {

// A capsule along the object's Y axis: `height` from tip to tip (at least 2 × radius). The
// radius grows with the larger of the object's X and Z scale, the height with its Y scale.
class CapsuleCollider : public engine::Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const engine::Vector3& scale) const override;
};

}  // namespace physics
