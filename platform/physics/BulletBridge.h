#pragma once
#include <btBulletCollisionCommon.h>

#include <cstdint>

#include "platform/engine/Math.h"

namespace engine {
class Collider;
}

// Conversions between engine and Bullet values, and the way back from a Bullet object to
// the collider it stands for. Internal to platform/physics.
namespace physics {

inline btVector3 ToBullet(const engine::Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBullet(const engine::Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBullet(const engine::Vector3& position, const engine::Quaternion& rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}
inline engine::Vector3 FromBullet(const btVector3& v) { return engine::Vector3(v.x(), v.y(), v.z()); }
inline engine::Quaternion FromBullet(const btQuaternion& q) { return engine::Quaternion(q.w(), q.x(), q.y(), q.z()); }

// Every collision shape built by a collider carries that collider as its user pointer. A body's
// compound shape does not; its children do.
engine::Collider* ColliderOf(const btCollisionObject& object, int childIndex);
// The collider behind one side of a contact (a compound child or a mesh triangle resolves to
// the collider that built it).
engine::Collider* ColliderOf(const btCollisionObjectWrapper* side);

// Whether a query with this layer mask sees the collider (its object's layer, 0 to 31).
bool QuerySees(const engine::Collider& collider, std::uint32_t layerMask, bool hitTriggers);

}  // namespace physics
