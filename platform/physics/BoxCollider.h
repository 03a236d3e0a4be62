#pragma once
#include "platform/physics/Collider.h"

namespace physics {

// A box of `size` around the collider's centre, turned and scaled with its object.
class BoxCollider : public engine::Collider {
 public:
  engine::Vector3 size{1.0f};

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const engine::Vector3& scale) const override;
};

}  // namespace physics
