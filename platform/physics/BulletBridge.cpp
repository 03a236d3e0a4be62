/*
 * Finds the engine collider behind a Bullet shape through the shape's user pointer, and decides
 * whether a query may report that collider.
 */
#include "platform/physics/BulletBridge.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

namespace physics {

engine::Collider* ColliderOf(const btCollisionObject& object, int childIndex) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (shape->isCompound() && childIndex >= 0) {
    shape = static_cast<const btCompoundShape*>(shape)->getChildShape(childIndex);
  }
  return static_cast<engine::Collider*>(shape->getUserPointer());
}

engine::Collider* ColliderOf(const btCollisionObjectWrapper* side) {
  // Climbs from the innermost shape outwards until one carries a collider, or returns null.
  for (const btCollisionObjectWrapper* w = side; w; w = w->m_parent) {
    if (void* owner = w->getCollisionShape()->getUserPointer()) return static_cast<engine::Collider*>(owner);
  }
  return nullptr;
}

bool QuerySees(const engine::Collider& collider, std::uint32_t layerMask, bool hitTriggers) {
  if (collider.isTrigger && !hitTriggers) return false;
  const int layer = collider.gameObject().layer;
  // The range test must come before the shift, which is undefined for negative counts or 32 and
  // up.
  return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) != 0;
}

}  // namespace physics
