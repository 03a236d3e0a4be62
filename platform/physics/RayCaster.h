#pragma once
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
}

namespace physics {

// One ray through the broadphase's trees, nearer boxes first, so that a ray after the nearest
// hit stops as soon as nothing nearer can follow. Boxes and spheres are hit exactly by direct
// tests; other shapes go through Bullet. A ray never hits a shape it starts inside.
class RayCaster {
 public:
  struct Hit {
    engine::Collider* collider;
    float fraction;  // of the way from the start to the end
    btVector3 normal;
  };

  // keepAll: every hit (a mesh may give one per triangle crossed), else only the nearest.
  RayCaster(const btVector3& from, const btVector3& to, std::uint32_t layerMask, bool hitTriggers, bool keepAll);

  void Cast(const btDbvtBroadphase& broadphase);
  std::vector<Hit>& hits() { return found; }
  // Takes a hit of `collider` at `fraction` (0 to 1) of the way.
  void Record(engine::Collider& collider, float fraction, const btVector3& normal);

 private:
  void Traverse(const btDbvtNode* root);
  void TestShape(const btCollisionShape& shape, const btTransform& pose, const btCollisionObject& object);
  void TestBox(const btBoxShape& box, const btTransform& pose, engine::Collider& collider);
  void TestSphere(const btSphereShape& sphere, const btTransform& pose, engine::Collider& collider);
  void TestOther(const btCollisionShape& shape, const btTransform& pose, const btCollisionObject& object,
                 engine::Collider& collider);

  btVector3 from;
  btVector3 to;
  btVector3 direction;  // to - from
  btVector3 inverse;
  std::uint32_t layerMask;
  bool hitTriggers;
  bool keepAll;
  float limit = 1.0f;  // hits beyond this fraction no longer matter
  std::vector<Hit> found;
  std::vector<std::pair<const btDbvtNode*, float>> stack;
};

}  // namespace physics
