/*
 * Answers whether collision shapes touch, without working out contact points where it can.
 * CollectTouching takes an object pair apart into convex pairs and hands each to
 * ConvexShapesTouch, which picks the cheapest exact or iterative test for the two kinds; remaining
 * pairs go to Bullet's contact test. The direct tests compare a distance, mostly squared to spare
 * a root, with the reach of the two shapes. Exact contact counts as touching throughout.
 */
#include "platform/physics/ShapeOverlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletBridge.h"

namespace physics {
namespace {

bool IsBox(const btConvexShape& shape) { return shape.getShapeType() == BOX_SHAPE_PROXYTYPE; }
bool IsSphere(const btConvexShape& shape) { return shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE; }

// The caller must have checked the type: the cast here, like those in the radius helpers, does
// not. The margin is included because Bullet stores a box's extents without it.
btVector3 HalfExtents(const btConvexShape& box) {
  return static_cast<const btBoxShape&>(box).getHalfExtentsWithMargin();
}
btScalar Radius(const btConvexShape& sphere) { return static_cast<const btSphereShape&>(sphere).getRadius(); }

bool BoxSphereTouch(const btVector3& half, const btTransform& box, btScalar radius, const btVector3& center) {
  // In the box's frame, clamping the centre to the extents gives the box's nearest point. With
  // half extents 1 and the centre at (3, 0, 0) that is (1, 0, 0), so a radius of 2 just touches. A
  // centre inside is its own nearest point, at distance 0.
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
    // The cross product of nearly parallel edges is almost zero, and rounding alone could make it
    // look like a separating axis. The small addition widens the reach, so doubtful cases count as
    // touching.
    for (int j = 0; j < 3; ++j) absolute[i][j] = std::abs(rotation[i][j]) + 1e-6f;  // parallel edges
  }
  // A's face normals: B's half extents are projected onto each and compared with the distance of
  // the centres. Two unrotated boxes of half extent 1, 2.5 apart on x, are separate because 2.5
  // exceeds about 2.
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
  // The cross product of A's edge i with B's edge j. Each box's own edge along the product adds
  // nothing to its reach, so only the other two extents appear.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar ra = halfA[i1] * absolute[i2][j] + halfA[i2] * absolute[i1][j];
      const btScalar rb = halfB[j1] * absolute[i][j2] + halfB[j2] * absolute[i][j1];
      const btScalar distance = t[i2] * rotation[i1][j] - t[i1] * rotation[i2][j];
      if (std::abs(distance) > ra + rb) return false;
    }
  }
  // Two convex boxes that no candidate axis separates must touch.
  return true;
}

bool IsCapsule(const btConvexShape& shape) { return shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE; }

// A capsule is the segment between its end spheres' centres, grown by its radius.
struct Segment {
  btVector3 from;
  btVector3 to;
};

Segment CoreOf(const btConvexShape& capsule, const btTransform& pose) {
  const auto& shape = static_cast<const btCapsuleShape&>(capsule);
  btVector3 half(0.0f, 0.0f, 0.0f);
  // Bullet's half height leaves out the round caps, so this reaches exactly to the end spheres'
  // centres.
  half[shape.getUpAxis()] = shape.getHalfHeight();
  return Segment{pose(half), pose(-half)};
}

btScalar CapsuleRadius(const btConvexShape& capsule) { return static_cast<const btCapsuleShape&>(capsule).getRadius(); }

// The squared distance between the nearest points of two segments (either may be a point).
btScalar SegmentDistance2(const Segment& one, const Segment& other) {
  // Finds s along `one` and t along `other`, both 0 to 1, where the segments come nearest. For
  // (0,0,0)-(2,0,0) and (3,1,0)-(3,3,0), s comes out at 1.5 and is clamped to 1, t at -0.5 and is
  // clamped to 0; s solved again is still 1, and the squared distance is 1 + 1 = 2.
  const btVector3 d1 = one.to - one.from, d2 = other.to - other.from, r = one.from - other.from;
  const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  // Segments this short count as points, which keeps the divisions below away from zero.
  constexpr btScalar tiny = 1e-12f;
  btScalar s = 0.0f, t = 0.0f;
  if (a <= tiny && e <= tiny) return r.length2();
  if (a <= tiny) {
    t = btClamped(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= tiny) {
      s = btClamped(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denominator = a * e - b * b;
      // Parallel segments have no single nearest pair, so s starts at 0 and the steps for t
      // correct it where needed.
      s = denominator > tiny ? btClamped((b * f - c * e) / denominator, btScalar(0), btScalar(1)) : btScalar(0);
      t = (b * s + f) / e;
      // Once t is clamped, the earlier s no longer fits it and is solved again for that end of the
      // other segment.
      if (t < 0.0f) {
        t = 0.0f;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1.0f) {
        t = 1.0f;
        s = btClamped((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return ((one.from + d1 * s) - (other.from + d2 * t)).length2();
}

// The squared distance from a segment to a box: from a point of the segment it is a convex
// function of where along it the point lies, so a golden-section search finds its least.
btScalar SegmentBoxDistance2(const Segment& segment, const btVector3& half, const btTransform& box) {
  // In the box's frame its faces line up with the axes, so clamping gives the nearest point. A
  // rigid pose leaves the distance unchanged.
  const btVector3 from = box.invXform(segment.from), along = box.invXform(segment.to) - from;
  const auto distance2 = [&](btScalar t) {
    const btVector3 p = from + along * t;
    const btVector3 nearest(btClamped(p.x(), -half.x(), half.x()), btClamped(p.y(), -half.y(), half.y()),
                            btClamped(p.z(), -half.z(), half.z()));
    return (p - nearest).length2();
  };
  constexpr btScalar golden = 0.6180340f;
  btScalar low = 0.0f, high = 1.0f;
  // Two inner points at about 0.382 and 0.618 of the range.
  btScalar left = high - golden, right = low + golden;
  btScalar atLeft = distance2(left), atRight = distance2(right);
  for (int i = 0; i < 30; ++i) {  // to under a millionth of the segment
    // The least value of a convex function cannot lie beyond the higher of the two inner points,
    // so that end is cut off. The ratio makes the remaining inner point fall in the right place
    // again: cutting to 0.618 turns the old left point, 0.382, into the new right one, and only
    // 0.236 needs evaluating.
    if (atLeft <= atRight) {
      high = right;
      right = left;
      atRight = atLeft;
      left = high - golden * (high - low);
      atLeft = distance2(left);
    } else {
      low = left;
      left = right;
      atLeft = atRight;
      right = low + golden * (high - low);
      atRight = distance2(right);
    }
  }
  // The search only closes in on an end without reaching it, so both ends are evaluated as well.
  return std::min({distance2(0.0f), distance2(1.0f), atLeft, atRight});
}

bool CapsuleTouch(const btConvexShape& capsule, const btTransform& pose, const btConvexShape& other,
                  const btTransform& otherPose) {
  const Segment core = CoreOf(capsule, pose);
  const btScalar radius = CapsuleRadius(capsule);
  // Radii add up into `reach` while distances are taken between the cores, so round shapes need no
  // surface of their own.
  btScalar reach = radius, distance2 = 0.0f;
  if (IsCapsule(other)) {
    reach += CapsuleRadius(other);
    distance2 = SegmentDistance2(core, CoreOf(other, otherPose));
  } else if (IsSphere(other)) {
    reach += Radius(other);
    // A sphere is a segment of no length.
    distance2 = SegmentDistance2(core, Segment{otherPose.getOrigin(), otherPose.getOrigin()});
  } else {
    // Beyond the sphere round the box nothing of it is in reach: no search.
    const btVector3 half = HalfExtents(other);
    // For half extents of 1 and a capsule radius of 0.5 this is 1.73 + 0.5 = 2.23 from the box's
    // centre. This branch relies on the caller passing only capsules, spheres or boxes.
    const btScalar outer = half.length() + radius;
    if (SegmentDistance2(core, Segment{otherPose.getOrigin(), otherPose.getOrigin()}) > outer * outer) return false;
    distance2 = SegmentBoxDistance2(core, half, otherPose);
  }
  return distance2 <= reach * reach;
}

bool GjkTouch(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB) {
  btGjkEpaSolver2::sResults result;
  // Distance succeeds only while the cores are apart; the offset between the origins is its first
  // guess at a direction.
  if (btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, poseB.getOrigin() - poseA.getOrigin(), result)) {
    return result.distance <= a.getMargin() + b.getMargin();  // measured between the shapes' cores
  }
  // Overlapping cores make Distance fail with this status. Any other failure counts as not
  // touching.
  return result.status == btGjkEpaSolver2::sResults::Penetrating;
}

// Bullet's contact test, for the pairs with a triangle mesh.
class ContactCollector : public btCollisionWorld::ContactResultCallback {
 public:
  ContactCollector(const btCollisionObject& probe, std::vector<engine::Collider*>& touching)
      : probe(probe), touching(touching) {}

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet can also report points where the surfaces are still slightly apart.
    if (point.getDistance() > 0.0f) return 0.0f;
    // Bullet may pass the probe on either side, so the other one is picked by address. This runs
    // for each contact point, so a collider can be added more than once.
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
    const btScalar reach = Radius(a) + Radius(b);
    return poseA.getOrigin().distance2(poseB.getOrigin()) <= reach * reach;
  }
  if (IsBox(a) && IsSphere(b)) return BoxSphereTouch(HalfExtents(a), poseA, Radius(b), poseB.getOrigin());
  if (IsSphere(a) && IsBox(b)) return BoxSphereTouch(HalfExtents(b), poseB, Radius(a), poseA.getOrigin());
  if (IsBox(a) && IsBox(b)) return BoxBoxTouch(HalfExtents(a), poseA, HalfExtents(b), poseB);
  // A capsule has a direct test against these three kinds only; paired with anything else, it goes
  // to GJK.
  const auto direct = [](const btConvexShape& shape) { return IsBox(shape) || IsSphere(shape) || IsCapsule(shape); };
  if (IsCapsule(a) && direct(b)) return CapsuleTouch(a, poseA, b, poseB);
  if (IsCapsule(b) && direct(a)) return CapsuleTouch(b, poseB, a, poseA);
  return GjkTouch(a, poseA, b, poseB);
}

void CollectTouching(btCollisionWorld& world, btCollisionObject& probe, btCollisionObject& other,
                     std::vector<engine::Collider*>& touching) {
  const btCollisionShape& own = *probe.getCollisionShape();
  const btCollisionShape& shape = *other.getCollisionShape();
  if (own.isConvex() && shape.isConvex()) {
    if (ConvexShapesTouch(static_cast<const btConvexShape&>(own), probe.getWorldTransform(),
                          static_cast<const btConvexShape&>(shape), other.getWorldTransform())) {
      // An index of -1 stands for a shape that is not a compound's child.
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
        touching.push_back(ColliderOf(other, i));
      }
    }
    return;
  }
  ContactCollector collector(probe, touching);
  world.contactPairTest(&probe, &other, collector);
}

}  // namespace physics
