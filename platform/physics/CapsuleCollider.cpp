/*
 * Registers the capsule's fields and turns them, with the object's scale, into a Bullet capsule
 * shape.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/engine/FieldCodec.h"

namespace physics {
namespace {
const engine::Registration<CapsuleCollider> registration("CapsuleCollider", [](engine::TypeBuilder<CapsuleCollider>&
                                                                                   type) {
  type.Inherit<engine::Collider>().Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
});
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const engine::Vector3& scale) const {
  // With radius 0.5, height 2 and scale (1, 1, 2), r is 1 and the straight part is 2 - 2 = 0,
  // which leaves a sphere of radius 1.
  const float r = Magnitude(radius, "radius") * std::max(scale.x, scale.z);
  const float tipToTip = Magnitude(height, "height") * scale.y;
  // Bullet measures the straight part between the two half spheres.
  return std::make_unique<btCapsuleShape>(r, std::max(0.0f, tipToTip - 2.0f * r));
}

}  // namespace physics
