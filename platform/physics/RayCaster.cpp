/*
 * Finds where one ray meets the colliders in a broadphase. Cast walks its trees, Traverse skips
 * boxes the ray misses, TestShape opens compounds down to single shapes, and the test for a
 * shape's kind passes what it finds to Record. Positions along the ray are fractions of
 * `direction`, 0 at the start and 1 at the end, so they compare directly across trees, boxes and
 * shapes. In nearest-only mode Record lowers `limit` to the best hit so far, and that shared value
 * cuts off the rest of the search; with keepAll it stays at 1.
 */
#include "platform/physics/RayCaster.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"

namespace physics {
namespace {

// Passes Bullet's hits on one shape to the caster.
class Forward : public btCollisionWorld::RayResultCallback {
 public:
  Forward(RayCaster& caster, engine::Collider& collider, float limit) : caster(caster), collider(collider) {
    // Bullet drops hits beyond this fraction, so it never reports one past the caster's current
    // limit.
    m_closestHitFraction = limit;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // A normal in the object's frame is turned by its rotation alone, since a direction has no
    // position to move.
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    caster.Record(collider, result.m_hitFraction, normal);
    // Returning the unchanged bound keeps Bullet reporting the other triangles of a mesh, which
    // keepAll needs. In nearest-only mode Record sorts out the farther ones.
    return m_closestHitFraction;
  }

 private:
  RayCaster& caster;
  engine::Collider& collider;
};

}  // namespace

RayCaster::RayCaster(const btVector3& from, const btVector3& to, std::uint32_t layerMask, bool hitTriggers,
                     bool keepAll)
    : from(from), to(to), direction(to - from), layerMask(layerMask), hitTriggers(hitTriggers), keepAll(keepAll) {
  // A large finite number stands in for 1/0: with infinity, a start exactly on a box's face would
  // give 0 * infinity, a NaN that spoils the comparisons.
  for (int i = 0; i < 3; ++i) inverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
}

void RayCaster::Cast(const btDbvtBroadphase& broadphase) {
  // The limit carries over, so a hit in the first tree already prunes the second.
  for (const btDbvt& tree : broadphase.m_sets) Traverse(tree.m_root);
}

void RayCaster::Traverse(const btDbvtNode* root) {
  // Where the ray enters a node's box (0 when it starts inside), if it does before `limit`: the
  // slab test without branches, as each ray tests a few dozen boxes.
  const auto entry = [&](const btDbvtNode* node, float& t) {
    const btVector3& min = node->volume.Mins();
    const btVector3& max = node->volume.Maxs();
    // Starting from `limit` also rejects boxes behind the best hit. For a ray from x = 0 to 10 and
    // a box from 4 to 6, enter is 0.4 and leave 0.6; once a hit at 0.3 is known, leave is 0.3 and
    // the box is skipped.
    float enter = 0.0f, leave = limit;
    for (int i = 0; i < 3; ++i) {
      const float a = (min[i] - from[i]) * inverse[i], b = (max[i] - from[i]) * inverse[i];
      enter = std::max(enter, std::min(a, b));
      leave = std::min(leave, std::max(a, b));
    }
    t = enter;
    return enter <= leave;
  };
  float t = 0.0f;
  if (!root || !entry(root, t)) return;
  stack.clear();
  stack.emplace_back(root, t);
  while (!stack.empty()) {
    const auto [node, nodeEntry] = stack.back();
    stack.pop_back();
    // The limit may have shrunk since this node was pushed, so its entry is checked again.
    if (nodeEntry > limit) continue;
    if (node->isleaf()) {
      const auto& object =
          *static_cast<const btCollisionObject*>(static_cast<const btBroadphaseProxy*>(node->data)->m_clientObject);
      TestShape(*object.getCollisionShape(), object.getWorldTransform(), object);
      continue;
    }
    float entries[2];
    const bool hit[2] = {entry(node->childs[0], entries[0]), entry(node->childs[1], entries[1])};
    // The nearer child goes on top of the stack.
    const int nearer = hit[0] && hit[1] ? (entries[0] <= entries[1] ? 0 : 1) : (hit[0] ? 0 : 1);
    if (hit[1 - nearer]) stack.emplace_back(node->childs[1 - nearer], entries[1 - nearer]);
    if (hit[nearer]) stack.emplace_back(node->childs[nearer], entries[nearer]);
  }
}

void RayCaster::TestShape(const btCollisionShape& shape, const btTransform& pose, const btCollisionObject& object) {
  if (shape.isCompound()) {
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      TestShape(*compound.getChildShape(i), pose * compound.getChildTransform(i), object);
    }
    return;
  }
  // The pointer is read from the single shape, not the object, so each part of a compound reports
  // its own collider.
  auto* collider = static_cast<engine::Collider*>(shape.getUserPointer());
  if (!collider || !QuerySees(*collider, layerMask, hitTriggers)) return;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: TestBox(static_cast<const btBoxShape&>(shape), pose, *collider); break;
    case SPHERE_SHAPE_PROXYTYPE: TestSphere(static_cast<const btSphereShape&>(shape), pose, *collider); break;
    default: TestOther(shape, pose, object, *collider); break;
  }
}

// Slab test in the box's own frame. A rigid pose keeps lengths, so fractions found there hold for
// the world ray too. With half extent 1, start -3 and heading 4 on x, the ray enters at (-1 + 3) /
// 4 = 0.5 and the normal is -x.
void RayCaster::TestBox(const btBoxShape& box, const btTransform& pose, engine::Collider& collider) {
  const btVector3 half = box.getHalfExtentsWithMargin();
  const btVector3 start = pose.invXform(from);
  const btVector3 heading = pose.getBasis().transpose() * direction;
  float enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: the ray either misses altogether or the axis sets no bound.
    if (heading[i] == 0.0f) {
      if (std::abs(start[i]) > half[i]) return;
      continue;
    }
    float near = (-half[i] - start[i]) / heading[i], far = (half[i] - start[i]) / heading[i];
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      axis = i;
    }
    leave = std::min(leave, far);
    if (enter > leave) return;
  }
  // A negative entry means the ray starts inside or the box lies behind it; no axis means it has
  // no length and starts within the box.
  if (axis < 0 || enter < 0.0f || enter > limit) return;
  btVector3 normal(0.0f, 0.0f, 0.0f);
  normal[axis] = heading[axis] > 0.0f ? -1.0f : 1.0f;
  Record(collider, enter, pose.getBasis() * normal);
}

void RayCaster::TestSphere(const btSphereShape& sphere, const btTransform& pose, engine::Collider& collider) {
  const btVector3 offset = from - pose.getOrigin();
  const float radius = sphere.getRadius();
  const float c = offset.length2() - radius * radius;
  if (c <= 0.0f) return;  // starts inside
  // Solves a*t² + 2*b*t + c = 0 for the distance to the centre to equal the radius. Radius 1,
  // offset -3 and direction 4 on x give a = 16, b = -12, c = 8, so t = (12 - 4) / 16 = 0.5, the
  // smaller root, where the ray enters. A ray of no length has b = 0 and returns before the
  // division by a.
  const float a = direction.length2();
  const float b = offset.dot(direction);
  const float discriminant = b * b - a * c;
  if (b >= 0.0f || discriminant < 0.0f) return;  // heading away, or passing by
  const float t = (-b - std::sqrt(discriminant)) / a;
  if (t > limit) return;
  Record(collider, t, (offset + direction * t) / radius);
}

void RayCaster::TestOther(const btCollisionShape& shape, const btTransform& pose, const btCollisionObject& object,
                          engine::Collider& collider) {
  Forward forward(*this, collider, limit);
  // The shape and its pose are passed explicitly, so a compound's child is tested at its own place
  // instead of the whole object at its.
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(&object),
                                  &shape, pose, forward);
}

void RayCaster::Record(engine::Collider& collider, float fraction, const btVector3& normal) {
  if (keepAll) {
    // Hits are kept in the order the search meets them, not by distance.
    found.push_back(Hit{&collider, fraction, normal});
    return;
  }
  // The first hit is taken even at exactly the limit, so a surface at the ray's very end counts.
  // After that a tie keeps the earlier hit.
  if (!found.empty() && fraction >= limit) return;
  limit = fraction;
  found.assign(1, Hit{&collider, fraction, normal});
}

}  // namespace physics
