// The queries of PhysicsWorld: ray casts and overlaps against the simulated shapes.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayCaster.h"
#include "platform/physics/ShapeOverlap.h"

namespace physics {
namespace {

struct Ray {
  btVector3 from;
  btVector3 to;
  float length;
};

std::optional<Ray> MakeRay(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance) {
  const float directionLength = glm::length(direction);
  // Written so that NaN fails too.
  if (!(directionLength > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
  const float length = std::min(maxDistance, longestRay);
  return Ray{ToBullet(origin), ToBullet(origin + direction * (length / directionLength)), length};
}

// An object of a single collider can be judged before any exact test; a body only part by part.
bool MaySee(const btCollisionObject& object, std::uint32_t layerMask, bool hitTriggers) {
  if (btRigidBody::upcast(&object)) return true;
  return QuerySees(*static_cast<const engine::Collider*>(object.getUserPointer()), layerMask, hitTriggers);
}

// The broadphase's candidates for a region.
class Candidates : public btBroadphaseAabbCallback {
 public:
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }

  std::vector<btCollisionObject*> objects;
};

RaycastHit MakeHit(const Ray& ray, const RayCaster::Hit& hit) {
  RaycastHit result;
  result.collider = hit.collider;
  result.gameObject = &hit.collider->gameObject();
  result.rigidbody = hit.collider->attachedRigidbody();
  result.point = FromBullet(ray.from.lerp(ray.to, hit.fraction));
  result.normal = glm::normalize(FromBullet(hit.normal));
  result.distance = hit.fraction * ray.length;
  return result;
}

bool Older(const engine::Collider* a, const engine::Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); }

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const engine::Vector3& origin, const engine::Vector3& direction,
                                                float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
  const std::optional<Ray> ray = MakeRay(origin, direction, maxDistance);
  if (!ray) return std::nullopt;
  Flush();
  RayCaster caster(ray->from, ray->to, layerMask, hitTriggers, false);
  caster.Cast(*broadphase);
  if (caster.hits().empty()) return std::nullopt;
  return MakeHit(*ray, caster.hits().front());
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const engine::Vector3& origin, const engine::Vector3& direction,
                                                 float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
  const std::optional<Ray> ray = MakeRay(origin, direction, maxDistance);
  if (!ray) return {};
  Flush();
  RayCaster caster(ray->from, ray->to, layerMask, hitTriggers, true);
  caster.Cast(*broadphase);
  // A mesh reports each triangle it crosses: keep the nearest hit of each collider.
  using Hit = RayCaster::Hit;
  std::vector<Hit>& found = caster.hits();
  std::sort(found.begin(), found.end(), [](const Hit& a, const Hit& b) {
    return a.collider != b.collider ? Older(a.collider, b.collider) : a.fraction < b.fraction;
  });
  found.erase(
      std::unique(found.begin(), found.end(), [](const Hit& a, const Hit& b) { return a.collider == b.collider; }),
      found.end());
  std::stable_sort(found.begin(), found.end(), [](const Hit& a, const Hit& b) { return a.fraction < b.fraction; });
  std::vector<RaycastHit> hits;
  hits.reserve(found.size());
  for (const Hit& hit : found) hits.push_back(MakeHit(*ray, hit));
  return hits;
}

std::vector<engine::Collider*> PhysicsWorld::OverlapSphere(const engine::Vector3& center, float radius,
                                                           std::uint32_t layerMask, bool hitTriggers) {
  Flush();
  btSphereShape sphere(radius > 0.0f ? radius : 0.0f);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
  btVector3 min, max;
  sphere.getAabb(probe.getWorldTransform(), min, max);
  Candidates candidates;
  broadphase->aabbTest(min, max, candidates);
  std::vector<engine::Collider*> found;
  for (btCollisionObject* object : candidates.objects) {
    if (MaySee(*object, layerMask, hitTriggers)) CollectTouching(*dynamics, probe, *object, found);
  }
  std::erase_if(found, [&](const engine::Collider* collider) { return !QuerySees(*collider, layerMask, hitTriggers); });
  std::sort(found.begin(), found.end(), Older);
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace physics
