#pragma once
#include "platform/physics/Collider.h"

namespace physics {

// A ball around the collider's centre; its radius grows with the object's largest scale axis.
class SphereCollider : public engine::Collider {
 public:
  float radius = 0.5f;

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const engine::Vector3& scale) const override;
};

}  // namespace physics
