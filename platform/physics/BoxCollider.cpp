#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include "platform/engine/FieldCodec.h"
#include "platform/physics/BulletBridge.h"

namespace physics {
namespace {
const engine::Registration<BoxCollider> registration("BoxCollider", [](engine::TypeBuilder<BoxCollider>& type) {
  type.Inherit<engine::Collider>().Field("size", &BoxCollider::size);
});
}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const engine::Vector3& scale) const {
  const engine::Vector3 extents(Magnitude(size.x, "size.x"), Magnitude(size.y, "size.y"), Magnitude(size.z, "size.z"));
  const btVector3 half = ToBullet(extents * scale * 0.5f);
  auto box = std::make_unique<btBoxShape>(half);
  // Bullet keeps its collision margin inside the box, so a thin box needs a thinner margin.
  box->setMargin(std::min(box->getMargin(), 0.5f * std::min({half.x(), half.y(), half.z()})));
  return box;
}

}  // namespace physics
