// The queries of PhysicsWorld: ray casts and overlaps against the simulated shapes.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayCaster.h"
#include "platform/physics/ShapeOverlap.h"

namespace physics {
namespace {

// A ray in Bullet's terms, with its length kept so that a hit's fraction of the way can be turned
// back into a distance.
struct Ray {
  btVector3 from;
  btVector3 to;
  float length;
};

std::optional<Ray> MakeRay(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance) {
  const float directionLength = glm::length(direction);
  // Written so that NaN fails too.
  if (!(directionLength > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
  // The cap keeps the end point finite when the caller passes an infinite distance. The direction
  // need not be a unit vector: (0, 0, 2) with a distance of 10 is scaled by 10 / 2 = 5, so the ray
  // ends 10 along Z.
  const float length = std::min(maxDistance, longestRay);
  return Ray{ToBullet(origin), ToBullet(origin + direction * (length / directionLength)), length};
}

// Whether an exact test of the object can find anything the query sees: a body by its colliders
// (its compound's children), so that a sweep skips the body it starts inside, its own, rather
// than run the penetration solver on it only to throw the hit away.
bool MaySee(const btCollisionObject& object, std::uint32_t layerMask, bool hitTriggers) {
  // An object that is not a rigid body carries its collider as its own user pointer, so one check
  // settles it.
  if (!btRigidBody::upcast(&object)) {
    return QuerySees(*static_cast<const engine::Collider*>(object.getUserPointer()), layerMask, hitTriggers);
  }
  const btCollisionShape& shape = *object.getCollisionShape();
  const int parts = shape.isCompound() ? static_cast<const btCompoundShape&>(shape).getNumChildShapes() : 1;
  for (int i = 0; i < parts; ++i) {
    const engine::Collider* collider = ColliderOf(object, shape.isCompound() ? i : -1);
    // One visible part is enough to let the whole body through. A part whose collider cannot be
    // resolved also lets it through, which leaves the decision to the exact test; callers
    // therefore check each collider again afterwards.
    if (!collider || QuerySees(*collider, layerMask, hitTriggers)) return true;
  }
  return false;
}

// The broadphase's candidates for a region.
class Candidates : public btBroadphaseAabbCallback {
 public:
  // Only gathers: a proxy found here has a bounding box that meets the region, which does not yet
  // mean that the shapes touch.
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
  // The fraction runs from 0 at the start to 1 at the end, so 0.25 on a ray of length 40 is a hit
  // at distance 10.
  result.point = FromBullet(ray.from.lerp(ray.to, hit.fraction));
  result.normal = glm::normalize(FromBullet(hit.normal));
  result.distance = hit.fraction * ray.length;
  return result;
}

// Orders by instance ID rather than by address, so the order of results does not depend on where
// colliders lie in memory.
bool Older(const engine::Collider* a, const engine::Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); }

// A capsule between two end-sphere centres: Bullet's capsule stands along Y around its middle.
struct Capsule {
  std::unique_ptr<btCapsuleShape> shape;
  btTransform pose;
};

// Turns Bullet's upright capsule onto the line between the points and puts it at their midpoint.
// For (0, 0, 0) and (0, 0, 2) the pivot is +X and the angle 90 degrees, which takes Y onto Z, with
// the centre at (0, 0, 1). Points that coincide keep the identity turn and give in effect a
// sphere.
Capsule MakeCapsule(const engine::Vector3& point1, const engine::Vector3& point2, float radius) {
  const engine::Vector3 axis = point2 - point1;
  const float length = glm::length(axis);
  btQuaternion turn = btQuaternion::getIdentity();
  if (length > 1e-6f) {
    const btVector3 up(0.0f, 1.0f, 0.0f);
    const btVector3 along = ToBullet(axis / length);
    const btVector3 pivot = up.cross(along);
    // The cross product vanishes when the axis is parallel to Y and could not be normalized. An
    // axis pointing up then needs no turn, and one pointing down gets a half turn about X.
    if (pivot.length2() > 1e-12f) {
      turn = btQuaternion(pivot.normalized(), btAcos(btClamped(up.dot(along), btScalar(-1), btScalar(1))));
    } else if (along.y() < 0.0f) {
      turn = btQuaternion(btVector3(1.0f, 0.0f, 0.0f), SIMD_PI);
    }
  }
  // Bullet's height is the distance between the sphere centres, without the caps, so `length` goes
  // in as it is. The comparison turns a negative or NaN radius into 0.
  return Capsule{std::make_unique<btCapsuleShape>(radius > 0.0f ? radius : 0.0f, length),
                 btTransform(turn, ToBullet((point1 + point2) * 0.5f))};
}

// The nearest hit of a sweep on a collider the query sees, skipping surfaces the sweep leaves.
class SweepResult : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepResult(const btVector3& motion, std::uint32_t layerMask, bool hitTriggers)
      : motion(motion), layerMask(layerMask), hitTriggers(hitTriggers) {}

  // Replaces Bullet's own group and mask test, so the query's layer mask and trigger flag alone
  // decide which objects are swept against. Ghost objects are turned away first when triggers are
  // not wanted.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object.getInternalType() == btCollisionObject::CO_GHOST_OBJECT && !hitTriggers) return false;
    return MaySee(object, layerMask, hitTriggers);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    const btCollisionObject& object = *result.m_hitCollisionObject;
    const bool compound = object.getCollisionShape()->isCompound();
    // For a compound, Bullet reports the child's index in the triangle index field. For other
    // shapes that field may hold a real triangle, so -1 is passed instead.
    const int child = compound && result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    engine::Collider* hit = ColliderOf(object, child);
    // MaySee passes a body when any of its parts is visible, so the part actually hit is checked
    // here. Returning the unchanged fraction ignores the hit and keeps farther ones in play.
    if (!hit || !QuerySees(*hit, layerMask, hitTriggers)) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorldSpace ? result.m_hitNormalLocal : object.getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // A normal that points along the motion belongs to a surface being left, so a capsule resting
    // on a floor can be swept upwards. With normal (0, 1, 0), motion (0, 3, 0) gives 3 and is
    // skipped, while (0, -3, 0) gives -3 and is kept.
    if (normal.dot(motion) >= 0.0f) return m_closestHitFraction;
    // Lowering the closest fraction makes Bullet drop whatever lies farther, so the last hit
    // stored is the nearest.
    m_closestHitFraction = result.m_hitFraction;
    collider = hit;
    // Despite its name, Bullet gives this point in world space for a convex sweep, so it needs no
    // transform.
    point = result.m_hitPointLocal;
    surfaceNormal = normal;
    return m_closestHitFraction;
  }

  btVector3 motion;
  std::uint32_t layerMask;
  bool hitTriggers;
  engine::Collider* collider = nullptr;
  btVector3 point{0.0f, 0.0f, 0.0f};
  btVector3 surfaceNormal{0.0f, 1.0f, 0.0f};
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const engine::Vector3& origin, const engine::Vector3& direction,
                                                float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
  const std::optional<Ray> ray = MakeRay(origin, direction, maxDistance);
  if (!ray) return std::nullopt;
  // Must come before the cast: a collider enabled since the last step joins the simulation only at
  // the next step or query.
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
  // Groups the hits by collider with the nearest first in each group, because `unique` compares
  // neighbours only and keeps the first of a run. Hits A 0.5, B 0.3, A 0.2 become A 0.2, A 0.5, B
  // 0.3, and then A 0.2, B 0.3.
  std::sort(found.begin(), found.end(), [](const Hit& a, const Hit& b) {
    return a.collider != b.collider ? Older(a.collider, b.collider) : a.fraction < b.fraction;
  });
  found.erase(
      std::unique(found.begin(), found.end(), [](const Hit& a, const Hit& b) { return a.collider == b.collider; }),
      found.end());
  // Nearest first for the caller. Being stable, the sort leaves hits at the same fraction in
  // instance ID order.
  std::stable_sort(found.begin(), found.end(), [](const Hit& a, const Hit& b) { return a.fraction < b.fraction; });
  std::vector<RaycastHit> hits;
  hits.reserve(found.size());
  for (const Hit& hit : found) hits.push_back(MakeHit(*ray, hit));
  return hits;
}

std::vector<engine::Collider*> PhysicsWorld::OverlapSphere(const engine::Vector3& center, float radius,
                                                           std::uint32_t layerMask, bool hitTriggers) {
  btSphereShape sphere(radius > 0.0f ? radius : 0.0f);
  // The probe is never added to the simulation and only borrows the shape, which has to outlive
  // the call to Overlap.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
  return Overlap(probe, layerMask, hitTriggers);
}

// Narrows down in steps: bounding boxes from the broadphase, then the layer check, then the exact
// contact test, which appends to `found`. The result is ordered by instance ID, not by distance.
std::vector<engine::Collider*> PhysicsWorld::Overlap(btCollisionObject& probe, std::uint32_t layerMask,
                                                     bool hitTriggers) {
  Flush();
  btVector3 min, max;
  probe.getCollisionShape()->getAabb(probe.getWorldTransform(), min, max);
  Candidates candidates;
  broadphase->aabbTest(min, max, candidates);
  std::vector<engine::Collider*> found;
  for (btCollisionObject* object : candidates.objects) {
    if (MaySee(*object, layerMask, hitTriggers)) CollectTouching(*dynamics, probe, *object, found);
  }
  // A body let through for one visible part can also bring in parts that the mask or trigger flag
  // excludes, so each collider is checked on its own.
  std::erase_if(found, [&](const engine::Collider* collider) { return !QuerySees(*collider, layerMask, hitTriggers); });
  std::sort(found.begin(), found.end(), Older);
  // A collider may be collected more than once; the sort has put its copies side by side.
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

std::vector<engine::Collider*> PhysicsWorld::OverlapCapsule(const engine::Vector3& point1, const engine::Vector3& point2,
                                                            float radius, std::uint32_t layerMask, bool hitTriggers) {
  // Held in a local because the probe keeps only a raw pointer to its shape.
  const Capsule capsule = MakeCapsule(point1, point2, radius);
  btCollisionObject probe;
  probe.setCollisionShape(capsule.shape.get());
  probe.setWorldTransform(capsule.pose);
  return Overlap(probe, layerMask, hitTriggers);
}

std::optional<RaycastHit> PhysicsWorld::CapsuleCast(const engine::Vector3& point1, const engine::Vector3& point2,
                                                    float radius, const engine::Vector3& direction, float maxDistance,
                                                    std::uint32_t layerMask, bool hitTriggers) {
  const float directionLength = glm::length(direction);
  if (!(directionLength > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
  const float length = std::min(maxDistance, longestRay);
  const btVector3 motion = ToBullet(direction * (length / directionLength));
  Flush();
  const Capsule capsule = MakeCapsule(point1, point2, radius);
  btTransform to = capsule.pose;
  // Start and end share one rotation, so the capsule slides without turning.
  to.setOrigin(to.getOrigin() + motion);
  SweepResult result(motion, layerMask, hitTriggers);
  dynamics->convexSweepTest(capsule.shape.get(), capsule.pose, to, result);
  // Tests the collider rather than the fraction, since it is set only by a hit that passed the
  // callback's filters.
  if (!result.collider) return std::nullopt;
  RaycastHit hit;
  hit.collider = result.collider;
  hit.gameObject = &result.collider->gameObject();
  hit.rigidbody = result.collider->attachedRigidbody();
  hit.point = FromBullet(result.point);
  hit.normal = glm::normalize(FromBullet(result.surfaceNormal));
  // How far the capsule travels before it touches, not the distance from either end point to the
  // contact: fraction 0.25 of a sweep of 8 gives 2.
  hit.distance = result.m_closestHitFraction * length;
  return hit;
}

}  // namespace physics
