/*
 * Answers whether shapes touch without building contacts where it can. ConvexShapesTouch picks a
 * direct test for spheres and boxes and GJK for other convex pairs. CollectTouching runs it on a
 * single shape or on each part of a compound, and leaves the remaining combinations to Bullet's
 * contact test. Touching at exactly zero distance counts in the direct tests, and poses must be
 * rigid, since the inverse transforms assume no scale.
 */
#include "platform/physics/ShapeOverlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <cmath>

#include "platform/physics/BulletBridge.h"

namespace physics {
namespace {

bool IsBox(const btConvexShape& shape) { return shape.getShapeType() == BOX_SHAPE_PROXYTYPE; }
bool IsSphere(const btConvexShape& shape) { return shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE; }

btVector3 HalfExtents(const btConvexShape& box) {
  return static_cast<const btBoxShape&>(box).getHalfExtentsWithMargin();
}
btScalar Radius(const btConvexShape& sphere) { return static_cast<const btSphereShape&>(sphere).getRadius(); }

// Clamping the sphere's centre to the box gives the box's nearest point. For half extents of 1,
// centre (2, 0, 0) and radius 1 that is (1, 0, 0), at distance 1, so they touch. A centre inside
// the box clamps to itself and gives distance 0.
bool BoxSphereTouch(const btVector3& half, const btTransform& box, btScalar radius, const btVector3& center) {
  const btVector3 local = box.invXform(center);
  const btVector3 nearest(btClamped(local.x(), -half.x(), half.x()), btClamped(local.y(), -half.y(), half.y()),
                          btClamped(local.z(), -half.z(), half.z()));
  return (local - nearest).length2() <= radius * radius;
}

// Separating axes of two oriented boxes: three face normals of each, nine edge pairs.
bool BoxBoxTouch(const btVector3& halfA, const btTransform& a, const btVector3& halfB, const btTransform& b) {
  const btMatrix3x3 rotation = a.getBasis().transposeTimes(b.getBasis());  // B's axes in A's frame
  const btVector3 t = a.invXform(b.getOrigin());
  btMatrix3x3 absolute;
  for (int i = 0; i < 3; ++i) {
    // The cross product of parallel edges is nearly zero, and rounding could then show a gap that
    // is not there. The small addition widens the reach, so borderline cases count as touching.
    for (int j = 0; j < 3; ++j) absolute[i][j] = std::abs(rotation[i][j]) + 1e-6f;  // parallel edges
  }
  // A's face normals: the boxes are apart if the centres' distance along one exceeds both reaches.
  // Two unrotated boxes with half extents of 1 and centres 2.5 apart on x are separated, as the
  // reaches sum to just over 2.
  for (int i = 0; i < 3; ++i) {
    const btScalar rb = halfB[0] * absolute[i][0] + halfB[1] * absolute[i][1] + halfB[2] * absolute[i][2];
    if (std::abs(t[i]) > halfA[i] + rb) return false;
  }
  // B's face normals, with the centre offset projected onto them from A's frame.
  for (int j = 0; j < 3; ++j) {
    const btScalar ra = halfA[0] * absolute[0][j] + halfA[1] * absolute[1][j] + halfA[2] * absolute[2][j];
    const btScalar distance = t[0] * rotation[0][j] + t[1] * rotation[1][j] + t[2] * rotation[2][j];
    if (std::abs(distance) > ra + halfB[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // The axis is A's edge i crossed with B's edge j. It is perpendicular to both edges, so only
      // the other two extents of each box count. It is not normalised, which scales both sides of
      // the comparison alike.
      const btScalar ra = halfA[i1] * absolute[i2][j] + halfA[i2] * absolute[i1][j];
      const btScalar rb = halfB[j1] * absolute[i][j2] + halfB[j2] * absolute[i][j1];
      const btScalar distance = t[i2] * rotation[i1][j] - t[i1] * rotation[i2][j];
      if (std::abs(distance) > ra + rb) return false;
    }
  }
  return true;
}

bool GjkTouch(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB) {
  btGjkEpaSolver2::sResults result;
  // Distance returns true when the cores are apart, so the margins decide: with 0.04 each, cores
  // 0.07 apart touch and cores 0.09 apart do not.
  if (btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, poseB.getOrigin() - poseA.getOrigin(), result)) {
    return result.distance <= a.getMargin() + b.getMargin();  // measured between the shapes' cores
  }
  // False means either overlapping cores or that GJK failed; a failure counts as not touching.
  return result.status == btGjkEpaSolver2::sResults::Penetrating;
}

// Bullet's contact test, for the pairs with a triangle mesh.
class ContactCollector : public btCollisionWorld::ContactResultCallback {
 public:
  ContactCollector(const btCollisionObject& probe, std::vector<engine::Collider*>& touching)
      : probe(probe), touching(touching) {}

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet also reports points that are close but still apart, with a positive distance.
    if (point.getDistance() > 0.0f) return 0.0f;
    // The probe may come as either object of the pair, so the other one is picked. Each contact
    // point adds an entry, so a collider can be listed several times.
    if (engine::Collider* other = ColliderOf(a->getCollisionObject() == &probe ? b : a)) touching.push_back(other);
    return 0.0f;
  }

 private:
  const btCollisionObject& probe;
  std::vector<engine::Collider*>& touching;
};

}  // namespace

bool ConvexShapesTouch(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                       const btTransform& poseB) {
  if (IsSphere(a) && IsSphere(b)) {
    // Compares squares to avoid a root: radii 0.5 and 1 with centres 1.5 apart give 2.25 <= 2.25,
    // a touch.
    const btScalar reach = Radius(a) + Radius(b);
    return poseA.getOrigin().distance2(poseB.getOrigin()) <= reach * reach;
  }
  if (IsBox(a) && IsSphere(b)) return BoxSphereTouch(HalfExtents(a), poseA, Radius(b), poseB.getOrigin());
  if (IsSphere(a) && IsBox(b)) return BoxSphereTouch(HalfExtents(b), poseB, Radius(a), poseA.getOrigin());
  if (IsBox(a) && IsBox(b)) return BoxBoxTouch(HalfExtents(a), poseA, HalfExtents(b), poseB);
  return GjkTouch(a, poseA, b, poseB);
}

void CollectTouching(btCollisionWorld& world, btCollisionObject& probe, btCollisionObject& other,
                     std::vector<engine::Collider*>& touching) {
  const btCollisionShape& own = *probe.getCollisionShape();
  const btCollisionShape& shape = *other.getCollisionShape();
  if (own.isConvex() && shape.isConvex()) {
    if (ConvexShapesTouch(static_cast<const btConvexShape&>(own), probe.getWorldTransform(),
                          static_cast<const btConvexShape&>(shape), other.getWorldTransform())) {
      touching.push_back(ColliderOf(other, -1));
    }
    return;
  }
  if (own.isConvex() && shape.isCompound()) {
    // The parts of a body are convex.
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      if (ConvexShapesTouch(static_cast<const btConvexShape&>(own), probe.getWorldTransform(),
                            *static_cast<const btConvexShape*>(compound.getChildShape(i)),
                            other.getWorldTransform() * compound.getChildTransform(i))) {
        // The child index tells which of the body's colliders this part is, so several can be
        // added for one object.
        touching.push_back(ColliderOf(other, i));
      }
    }
    return;
  }
  // Reached by a triangle mesh, which is not convex, and by a probe that is not convex itself.
  ContactCollector collector(probe, touching);
  world.contactPairTest(&probe, &other, collector);
}

}  // namespace physics
