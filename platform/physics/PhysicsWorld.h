#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/FrameSystem.h"
#include "platform/engine/Math.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TriggerTracker.h"

class btCollisionDispatcher;
struct btCollisionAlgorithmCreateFunc;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btGhostPairCallback;
class btSequentialImpulseConstraintSolver;
struct btDbvtBroadphase;

namespace engine {
class Collider;
class Engine;
}  // namespace engine

namespace physics {

class ConeTwistJoint;
class Rigidbody;

// A layer mask with every layer, 0 to 31.
inline constexpr std::uint32_t allLayers = 0xFFFFFFFFu;
// Rays are cut at this length, which also stands in for an unlimited one.
inline constexpr float longestRay = 10000.0f;

// The physics simulation of the current engine, made on first use with
// engine::Engine::current().Service<PhysicsWorld>() (or Get()).
//
// Each fixed step: push the transforms of the bodies to the simulation, simulate, write the
// dynamic bodies' poses back, then find which trigger pairs touch at the new poses and report.
// A trigger pair is any trigger with any other collider (another trigger too) where at least
// one of the two moves with a Rigidbody; static colliders do not report to each other, nor do
// the colliders of one body. A collider that leaves the simulation (disabled, its object
// deactivated or destroyed) ends its pairs with Exit at once, from its OnDisable.
//
// Queries see each body where the last step (or SyncTransforms) left it and each static
// collider where it was built or last refreshed.
class PhysicsWorld final : public engine::FrameSystem {
 public:
  explicit PhysicsWorld(engine::Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Get();

  void FixedStep(float step) override;

  // The nearest collider on the ray. Rays start outside the colliders they hit; direction
  // need not be normalised (a zero direction hits nothing).
  std::optional<RaycastHit> Raycast(const engine::Vector3& origin, const engine::Vector3& direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    std::uint32_t layerMask = allLayers, bool hitTriggers = false);
  // Every collider on the ray once, nearest first.
  std::vector<RaycastHit> RaycastAll(const engine::Vector3& origin, const engine::Vector3& direction,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     std::uint32_t layerMask = allLayers, bool hitTriggers = false);
  // Every collider touching or inside the sphere, in creation order.
  std::vector<engine::Collider*> OverlapSphere(const engine::Vector3& center, float radius,
                                               std::uint32_t layerMask = allLayers, bool hitTriggers = false);
  // The same for a capsule: the centres of its two end spheres and their radius.
  std::vector<engine::Collider*> OverlapCapsule(const engine::Vector3& point1, const engine::Vector3& point2,
                                                float radius, std::uint32_t layerMask = allLayers,
                                                bool hitTriggers = false);
  // The first collider that a capsule (as for OverlapCapsule) meets when it moves along
  // `direction` (need not be normalised) up to maxDistance. The hit's distance is how far the
  // capsule travels until it touches; its point and normal are where it touches. A surface the
  // capsule moves away from does not stop it, so a capsule touching a wall can leave it.
  std::optional<RaycastHit> CapsuleCast(const engine::Vector3& point1, const engine::Vector3& point2, float radius,
                                        const engine::Vector3& direction, float maxDistance,
                                        std::uint32_t layerMask = allLayers, bool hitTriggers = false);

  // Brings newly enabled colliders and bodies into the simulation and moves every body to its
  // transform now, so that a query sees what was moved since the last step.
  void SyncTransforms();

  // The world box round the shape that a collider's fields, pose and scale describe now, as the
  // simulation would build it, for a collider that is not simulated (a scene file as built); a
  // point at the object's position when the fields describe no shape.
  static Bounds ShapeBoundsOf(const engine::Collider& collider);

 private:
  friend class engine::Collider;
  friend class Rigidbody;
  friend class ConeTwistJoint;

  void Add(engine::Collider& collider);
  void Remove(engine::Collider& collider);
  void Refresh(engine::Collider& collider);
  Bounds BoundsOf(const engine::Collider& collider);
  void Add(Rigidbody& rigidbody);
  void Remove(Rigidbody& rigidbody);
  // Builds what was enabled since the last call.
  void Flush();
  void Add(ConeTwistJoint& joint);
  void Remove(ConeTwistJoint& joint);
  // Takes out the joints that hold this body, before it is rebuilt or removed; they join again
  // once both their bodies are back.
  void Unjoin(const Rigidbody& rigidbody);
  void Join();

  void Build(Rigidbody& rigidbody);
  // Returns the body the collider joined, which then needs assembling; null when static.
  Rigidbody* Attach(engine::Collider& collider);
  void Detach(engine::Collider& collider);
  void Rebuild(Rigidbody& rigidbody);
  void ApplyFields(Rigidbody& rigidbody);
  void ApplyFriction(Rigidbody& rigidbody);
  void FollowTransform(Rigidbody& rigidbody);
  void WriteBack(Rigidbody& rigidbody);
  void MoveTriggers(const Rigidbody& rigidbody);
  std::unique_ptr<btCollisionObject> MakeObject(engine::Collider& collider, bool moving);
  void AddObject(btCollisionObject& object, bool moving);
  void RemoveObject(btCollisionObject& object);
  void WakeAround(const btCollisionObject& object);
  std::vector<TriggerTracker::Touch> FindTouches();
  std::vector<engine::Collider*> Overlap(btCollisionObject& probe, std::uint32_t layerMask, bool hitTriggers);

  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> boxSphere;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btGhostPairCallback> ghostPairs;  // outlives the broadphase that calls it
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

  std::vector<Rigidbody*> pendingBodies;
  std::vector<engine::Collider*> pendingColliders;
  std::vector<Rigidbody*> bodies;
  std::vector<engine::Collider*> triggers;  // built, with their own Bullet object
  std::vector<ConeTwistJoint*> joints;       // enabled
  bool jointsWaiting = false;                // some enabled joint may be able to join now
  TriggerTracker tracker;
};

}  // namespace physics
