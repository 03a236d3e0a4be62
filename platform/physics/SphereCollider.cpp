/*
 * Registers the sphere collider's radius next to the fields it inherits and builds its Bullet
 * shape.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/engine/FieldCodec.h"

namespace physics {
namespace {
const engine::Registration<SphereCollider> registration("SphereCollider",
                                                        [](engine::TypeBuilder<SphereCollider>& type) {
                                                          type.Inherit<engine::Collider>().Field(
                                                              "radius", &SphereCollider::radius);
                                                        });
}  // namespace

// A Bullet sphere has a single radius, so the largest axis decides: a magnitude of 0.5 at scale
// (1, 3, 2) gives 1.5.
std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const engine::Vector3& scale) const {
  return std::make_unique<btSphereShape>(Magnitude(radius, "radius") * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace physics
