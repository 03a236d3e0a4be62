#pragma once
#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine {
class Collider;
}

namespace physics {

// Whether two convex shapes touch or overlap, margins included: the same shapes the simulation
// collides. A yes or no needs no contact points; spheres, boxes and capsules are tested
// directly, other pairs with GJK.
bool ConvexShapesTouch(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                       const btTransform& poseB);

// Adds the colliders of `other` (one, or several parts of a body) that touch `probe`.
void CollectTouching(btCollisionWorld& world, btCollisionObject& probe, btCollisionObject& other,
                     std::vector<engine::Collider*>& touching);

}  // namespace physics
