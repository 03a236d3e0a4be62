/*
 * Forwards static calls to the current PhysicsWorld and returns its answers unchanged. The world
 * is looked up on each call and no state is kept here, so a call acts on whichever world is
 * current at that moment.
 */
#include "platform/physics/Physics.h"

namespace physics {

// Origin and direction have the same type, so swapping them here would still compile; keep the
// order the world expects.
std::optional<RaycastHit> Physics::Raycast(const engine::Vector3& origin, const engine::Vector3& direction,
                                           float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
  return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const engine::Vector3& origin, const engine::Vector3& direction,
                                            float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
  return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers);
}

std::vector<engine::Collider*> Physics::OverlapSphere(const engine::Vector3& center, float radius,
                                                      std::uint32_t layerMask, bool hitTriggers) {
  return PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, hitTriggers);
}

std::vector<engine::Collider*> Physics::OverlapCapsule(const engine::Vector3& point1, const engine::Vector3& point2,
                                                       float radius, std::uint32_t layerMask, bool hitTriggers) {
  return PhysicsWorld::Get().OverlapCapsule(point1, point2, radius, layerMask, hitTriggers);
}

// Takes three vectors of one type: the two points come first, and the direction follows the
// radius.
std::optional<RaycastHit> Physics::CapsuleCast(const engine::Vector3& point1, const engine::Vector3& point2,
                                               float radius, const engine::Vector3& direction, float maxDistance,
                                               std::uint32_t layerMask, bool hitTriggers) {
  return PhysicsWorld::Get().CapsuleCast(point1, point2, radius, direction, maxDistance, layerMask, hitTriggers);
}

// Passes the request on to the world and, unlike the queries above, returns nothing.
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

}  // namespace physics
