#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeOverlap.h"

namespace physics {
namespace {

constexpr int movingGroup = btBroadphaseProxy::DefaultFilter;
constexpr int staticGroup = btBroadphaseProxy::StaticFilter;
// Static colliders never meet each other, not even a static trigger and a static collider.
constexpr int staticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
constexpr float lightestMass = 0.001f;

bool IsTrigger(const btCollisionObject& object) {
  return object.getInternalType() == btCollisionObject::CO_GHOST_OBJECT;
}

// Trigger pairs are tested after the step, by FindTouches; two bodies that cannot move each
// other need no contacts.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (IsTrigger(a) || IsTrigger(b)) return;
  if (a.isStaticOrKinematicObject() && b.isStaticOrKinematicObject()) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

struct Pose {
  engine::Vector3 position;
  engine::Quaternion rotation;
};

// The shape sits at the collider's centre, turned with its object.
Pose ShapePose(const engine::Collider& collider) {
  const engine::Transform& t = collider.transform();
  return Pose{t.TransformPoint(collider.center), t.rotation()};
}

Rigidbody* NearestEnabledRigidbody(const engine::GameObject& object) {
  for (const engine::GameObject* o = &object; o; o = o->parent()) {
    for (Rigidbody* rigidbody : o->GetComponents<Rigidbody>()) {
      if (rigidbody->isActiveAndEnabled()) return rigidbody;
    }
  }
  return nullptr;
}

// `fresh`: the value was not used before, so a problem with it is news.
float MassOf(const Rigidbody& rigidbody, bool fresh) {
  if (rigidbody.mass >= lightestMass && std::isfinite(rigidbody.mass)) return rigidbody.mass;
  if (fresh) {
    engine::Log("Rigidbody on \"" + rigidbody.gameObject().Path() + "\": mass " + std::to_string(rigidbody.mass) +
                " is not a usable mass; " + std::to_string(lightestMass) + " is used");
  }
  return lightestMass;
}

bool Within(const btVector3& min, const btVector3& max, const btBroadphaseProxy& proxy) {
  return min.x() >= proxy.m_aabbMin.x() && min.y() >= proxy.m_aabbMin.y() && min.z() >= proxy.m_aabbMin.z() &&
         max.x() <= proxy.m_aabbMax.x() && max.y() <= proxy.m_aabbMax.y() && max.z() <= proxy.m_aabbMax.z();
}

// Exact, so that a NaN field counts as one change, not as a change every step.
bool Changed(float now, float built) {
  return std::bit_cast<std::uint32_t>(now) != std::bit_cast<std::uint32_t>(built);
}

bool IsIdentity(const engine::Quaternion& rotation) { return std::abs(rotation.w) > 1.0f - 1e-6f; }

// Wakes the sleeping bodies whose boxes overlap a region, so that they notice it changed.
class Waker : public btBroadphaseAabbCallback {
 public:
  bool process(const btBroadphaseProxy* proxy) override {
    auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (body && !body->isStaticOrKinematicObject()) body->activate();
    return true;
  }
};

// The world box round a shape at a pose.
Bounds BoxOf(const btCollisionShape& shape, const btTransform& pose) {
  btVector3 min, max;
  shape.getAabb(pose, min, max);
  return Bounds{FromBullet(min), FromBullet(max)};
}

// The bounds of a collider without a shape: a point at its object's position.
Bounds PointAt(const engine::Collider& collider) {
  const engine::Vector3 position = collider.transform().position();
  return Bounds{position, position};
}

}  // namespace

PhysicsWorld::PhysicsWorld(engine::Engine&)
    : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      sphereBox(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      boxSphere(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      ghostPairs(std::make_unique<btGhostPairCallback>()),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         configuration.get())) {
  dispatcher->setNearCallback(NearCallback);
  // Spheres meet boxes (floors, walls, crates) all the time: a direct test, not GJK.
  boxSphere->m_swapped = true;
  dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox.get());
  dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere.get());
  broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(ghostPairs.get());
  // Static colliders and triggers keep their boxes until moved here; only bodies are refreshed.
  dynamics->setForceUpdateAllAabbs(false);
  dynamics->setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Six solver iterations instead of Bullet's ten: a busy step (200 bodies in contact) takes a
  // sixth less, for stacking precision a game does not need.
  dynamics->getSolverInfo().m_numIterations = 6;
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() { return engine::Engine::current().Service<PhysicsWorld>(); }

void PhysicsWorld::FixedStep(float step) {
  SyncTransforms();
  dynamics->stepSimulation(step, 0);
  for (Rigidbody* rigidbody : bodies) {
    if (!rigidbody->builtKinematic && rigidbody->body->isActive()) WriteBack(*rigidbody);
  }
  tracker.EndStep(FindTouches());
}

void PhysicsWorld::SyncTransforms() {
  Flush();
  for (Rigidbody* rigidbody : bodies) {
    ApplyFields(*rigidbody);
    FollowTransform(*rigidbody);
  }
  Join();
}

void PhysicsWorld::Add(engine::Collider& collider) {
  collider.state = engine::Collider::State::Pending;
  pendingColliders.push_back(&collider);
}

void PhysicsWorld::Remove(engine::Collider& collider) {
  if (collider.state == engine::Collider::State::Built) Detach(collider);
  std::erase(pendingColliders, &collider);
  collider.state = engine::Collider::State::Off;
  tracker.Forget(collider);
}

void PhysicsWorld::Refresh(engine::Collider& collider) {
  Flush();
  if (collider.state != engine::Collider::State::Built) return;
  Detach(collider);
  Add(collider);
  Flush();
}

Bounds PhysicsWorld::BoundsOf(const engine::Collider& collider) {
  Flush();
  if (!collider.shape) return PointAt(collider);
  const btTransform pose = collider.object ? collider.object->getWorldTransform()
                                           : collider.body->body->getWorldTransform() *
                                                 ToBullet(collider.offsetPosition, collider.offsetRotation);
  return BoxOf(*collider.shape, pose);
}

Bounds PhysicsWorld::ShapeBoundsOf(const engine::Collider& collider) {
  const std::unique_ptr<btCollisionShape> shape =
      collider.CreateShape(glm::abs(collider.transform().lossyScale()));
  if (!shape) return PointAt(collider);
  const Pose pose = ShapePose(collider);
  return BoxOf(*shape, ToBullet(pose.position, pose.rotation));
}

void PhysicsWorld::Add(Rigidbody& rigidbody) { pendingBodies.push_back(&rigidbody); }

void PhysicsWorld::Remove(Rigidbody& rigidbody) {
  std::erase(pendingBodies, &rigidbody);
  if (!rigidbody.body) return;
  std::erase(bodies, &rigidbody);
  for (engine::Collider* trigger : rigidbody.triggers) {
    RemoveObject(*trigger->object);
    std::erase(triggers, trigger);
    trigger->object.reset();
  }
  Unjoin(rigidbody);
  WakeAround(*rigidbody.body);
  dynamics->removeRigidBody(rigidbody.body.get());
  rigidbody.body.reset();
  rigidbody.ownShape.reset();
  // Its colliders find their place again (a body further up, or static) at the next flush.
  for (auto* list : {&rigidbody.parts, &rigidbody.triggers}) {
    for (engine::Collider* collider : *list) {
      collider->body = nullptr;
      collider->shape.reset();
      Add(*collider);
    }
    list->clear();
  }
}

void PhysicsWorld::Flush() {
  if (pendingBodies.empty() && pendingColliders.empty()) return;
  // Bodies first, so that the colliders attached next find them; each changed body is then
  // assembled once.
  std::vector<Rigidbody*> changed = std::exchange(pendingBodies, {});
  for (Rigidbody* rigidbody : changed) Build(*rigidbody);
  for (engine::Collider* collider : std::exchange(pendingColliders, {})) {
    if (Rigidbody* joined = Attach(*collider)) changed.push_back(joined);
  }
  // In the order the bodies were made, not where they lie in memory: the order they join the
  // simulation in is the order its solver takes them, and a run with a seed repeats exactly.
  std::sort(changed.begin(), changed.end(),
            [](const Rigidbody* a, const Rigidbody* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  for (Rigidbody* rigidbody : changed) Rebuild(*rigidbody);
}

void PhysicsWorld::Build(Rigidbody& rigidbody) {
  bodies.push_back(&rigidbody);
  // Colliders already simulated elsewhere (static, or with a body further up) join this one.
  for (engine::Collider* collider : rigidbody.gameObject().GetComponentsInChildren<engine::Collider>()) {
    if (collider->state != engine::Collider::State::Built || collider->body == &rigidbody) continue;
    if (!collider->CanMove() || NearestEnabledRigidbody(collider->gameObject()) != &rigidbody) continue;
    Detach(*collider);
    Add(*collider);
  }
}

Rigidbody* PhysicsWorld::Attach(engine::Collider& collider) {
  collider.state = engine::Collider::State::Built;
  collider.shape = collider.CreateShape(glm::abs(collider.transform().lossyScale()));
  if (!collider.shape) return nullptr;
  collider.shape->setUserPointer(&collider);
  Rigidbody* rigidbody = NearestEnabledRigidbody(collider.gameObject());
  if (rigidbody && !collider.CanMove()) {
    collider.Complain("it cannot move with the Rigidbody on \"" + rigidbody->gameObject().Path() +
                      "\", so it stays static");
    rigidbody = nullptr;
  }
  if (rigidbody) {
    collider.body = rigidbody;
    (collider.isTrigger ? rigidbody->triggers : rigidbody->parts).push_back(&collider);
    return rigidbody;
  }
  const Pose pose = ShapePose(collider);
  collider.object = MakeObject(collider, false);
  collider.object->setWorldTransform(ToBullet(pose.position, pose.rotation));
  AddObject(*collider.object, false);
  if (collider.isTrigger) triggers.push_back(&collider);
  return nullptr;
}

void PhysicsWorld::Detach(engine::Collider& collider) {
  if (collider.object) {
    RemoveObject(*collider.object);
    std::erase(triggers, &collider);
    collider.object.reset();
  }
  if (Rigidbody* rigidbody = collider.body) {
    collider.body = nullptr;
    std::erase(rigidbody->triggers, &collider);
    // The body's compound still holds the shape until it is assembled without it.
    if (std::erase(rigidbody->parts, &collider) != 0) Rebuild(*rigidbody);
  }
  collider.shape.reset();
}

void PhysicsWorld::Rebuild(Rigidbody& rigidbody) {
  const bool freshMass = !rigidbody.body || Changed(rigidbody.mass, rigidbody.builtMass);
  btVector3 linearVelocity(0.0f, 0.0f, 0.0f), angularVelocity(0.0f, 0.0f, 0.0f);
  if (rigidbody.body) {
    linearVelocity = rigidbody.body->getLinearVelocity();
    angularVelocity = rigidbody.body->getAngularVelocity();
    Unjoin(rigidbody);
    WakeAround(*rigidbody.body);
    dynamics->removeRigidBody(rigidbody.body.get());
    rigidbody.body.reset();
  }
  rigidbody.ownShape.reset();

  // Poses in the object's rotated frame; the centre of mass is the parts' centre, weighted by
  // the volume of their boxes.
  const engine::Transform& transform = rigidbody.transform();
  const engine::Vector3 origin = transform.position();
  const engine::Quaternion rotation = transform.rotation();
  const engine::Quaternion toLocal = glm::inverse(rotation);
  const auto localPose = [&](const engine::Collider& collider) {
    const Pose pose = ShapePose(collider);
    return Pose{toLocal * (pose.position - origin), toLocal * pose.rotation};
  };
  std::vector<Pose> poses;
  engine::Vector3 weighted(0.0f);
  float totalWeight = 0.0f;
  for (engine::Collider* part : rigidbody.parts) {
    poses.push_back(localPose(*part));
    btVector3 min, max;
    part->shape->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 extent = max - min;
    const float weight = extent.x() * extent.y() * extent.z() + 1e-6f;
    weighted += poses.back().position * weight;
    totalWeight += weight;
  }
  rigidbody.centerOfMass = poses.size() == 1 ? poses[0].position
                           : poses.empty()   ? engine::Vector3(0.0f)
                                             : weighted / totalWeight;
  for (size_t i = 0; i < poses.size(); ++i) {
    rigidbody.parts[i]->offsetPosition = poses[i].position - rigidbody.centerOfMass;
    rigidbody.parts[i]->offsetRotation = poses[i].rotation;
  }

  // One part in the body's own frame is simulated with its own shape, the cheapest case.
  btCollisionShape* shape = nullptr;
  if (poses.empty()) {
    rigidbody.ownShape = std::make_unique<btEmptyShape>();
    shape = rigidbody.ownShape.get();
  } else if (poses.size() == 1 && IsIdentity(poses[0].rotation)) {
    shape = rigidbody.parts[0]->shape.get();
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(poses.size()));
    for (engine::Collider* part : rigidbody.parts) {
      compound->addChildShape(ToBullet(part->offsetPosition, part->offsetRotation), part->shape.get());
    }
    shape = compound.get();
    rigidbody.ownShape = std::move(compound);
  }

  const bool kinematic = rigidbody.isKinematic;
  const float mass = kinematic ? 0.0f : MassOf(rigidbody, freshMass);
  btVector3 inertia(0.0f, 0.0f, 0.0f);
  // Without parts the body is a point mass that does not turn.
  if (!kinematic && !poses.empty()) shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform = ToBullet(origin + rotation * rigidbody.centerOfMass, rotation);
  rigidbody.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *rigidbody.body;
  body.setUserPointer(&rigidbody);
  if (kinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setActivationState(DISABLE_DEACTIVATION);
  } else if (!rigidbody.useGravity) {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  }
  dynamics->addRigidBody(&body, movingGroup, btBroadphaseProxy::AllFilter);
  if (!kinematic) {
    body.setLinearVelocity(linearVelocity);
    body.setAngularVelocity(angularVelocity);
  }
  jointsWaiting = jointsWaiting || !joints.empty();
  rigidbody.builtMass = rigidbody.mass;
  rigidbody.builtKinematic = kinematic;
  rigidbody.builtGravity = rigidbody.useGravity;
  ApplyFriction(rigidbody);
  rigidbody.syncedPosition = origin;
  rigidbody.syncedRotation = rotation;

  for (engine::Collider* trigger : rigidbody.triggers) {
    if (trigger->object) {
      RemoveObject(*trigger->object);
      std::erase(triggers, trigger);
    }
    const Pose pose = localPose(*trigger);
    trigger->offsetPosition = pose.position - rigidbody.centerOfMass;
    trigger->offsetRotation = pose.rotation;
    trigger->object = MakeObject(*trigger, true);
    AddObject(*trigger->object, true);
    triggers.push_back(trigger);
  }
  MoveTriggers(rigidbody);
}

void PhysicsWorld::ApplyFields(Rigidbody& rigidbody) {
  if (Changed(rigidbody.mass, rigidbody.builtMass) || rigidbody.isKinematic != rigidbody.builtKinematic ||
      rigidbody.useGravity != rigidbody.builtGravity) {
    Rebuild(rigidbody);
  } else if (Changed(rigidbody.friction, rigidbody.builtFriction)) {
    ApplyFriction(rigidbody);
  }
}

void PhysicsWorld::ApplyFriction(Rigidbody& rigidbody) {
  // A value the check refuses grips as Bullet's default does.
  const float friction = rigidbody.friction >= 0.0f && std::isfinite(rigidbody.friction) ? rigidbody.friction : 0.5f;
  rigidbody.body->setFriction(friction);
  rigidbody.builtFriction = rigidbody.friction;
}

void PhysicsWorld::FollowTransform(Rigidbody& rigidbody) {
  const engine::Vector3 position = rigidbody.transform().position();
  const engine::Quaternion rotation = rigidbody.transform().rotation();
  if (position == rigidbody.syncedPosition && rotation == rigidbody.syncedRotation) return;
  rigidbody.syncedPosition = position;
  rigidbody.syncedRotation = rotation;
  btRigidBody& body = *rigidbody.body;
  const btTransform pose = ToBullet(position + rotation * rigidbody.centerOfMass, rotation);
  if (rigidbody.builtKinematic) {
    // The previous pose stays as the start of the step's motion, which gives the body its velocity.
    body.setWorldTransform(pose);
  } else {
    body.setCenterOfMassTransform(pose);
    body.activate();
  }
  dynamics->updateSingleAabb(&body);
  MoveTriggers(rigidbody);
}

void PhysicsWorld::WriteBack(Rigidbody& rigidbody) {
  const btTransform& pose = rigidbody.body->getWorldTransform();
  const engine::Quaternion rotation = FromBullet(pose.getRotation());
  engine::Transform& transform = rigidbody.transform();
  transform.SetRotation(rotation);
  transform.SetPosition(FromBullet(pose.getOrigin()) - rotation * rigidbody.centerOfMass);
  // Read back, as a parent's transform may round them: only a real change means a teleport.
  rigidbody.syncedPosition = transform.position();
  rigidbody.syncedRotation = transform.rotation();
  MoveTriggers(rigidbody);
}

void PhysicsWorld::MoveTriggers(const Rigidbody& rigidbody) {
  for (engine::Collider* trigger : rigidbody.triggers) {
    trigger->object->setWorldTransform(rigidbody.body->getWorldTransform() *
                                       ToBullet(trigger->offsetPosition, trigger->offsetRotation));
    dynamics->updateSingleAabb(trigger->object.get());
  }
}

std::unique_ptr<btCollisionObject> PhysicsWorld::MakeObject(engine::Collider& collider, bool moving) {
  std::unique_ptr<btCollisionObject> object =
      collider.isTrigger ? std::make_unique<btGhostObject>() : std::make_unique<btCollisionObject>();
  object->setCollisionShape(collider.shape.get());
  object->setUserPointer(&collider);
  int flags = object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
  flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  // Bullet refreshes the boxes of awake objects every step; these only move when told to.
  object->forceActivationState(ISLAND_SLEEPING);
  return object;
}

void PhysicsWorld::AddObject(btCollisionObject& object, bool moving) {
  dynamics->addCollisionObject(&object, moving ? movingGroup : staticGroup,
                               moving ? btBroadphaseProxy::AllFilter : staticMask);
  if (!IsTrigger(object)) WakeAround(object);
}

void PhysicsWorld::RemoveObject(btCollisionObject& object) {
  if (!IsTrigger(object)) WakeAround(object);
  dynamics->removeCollisionObject(&object);
}

void PhysicsWorld::WakeAround(const btCollisionObject& object) {
  btVector3 min, max;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  Waker waker;
  broadphase->aabbTest(min, max, waker);
}

std::vector<TriggerTracker::Touch> PhysicsWorld::FindTouches() {
  std::vector<TriggerTracker::Touch> touches;
  if (triggers.empty()) return touches;
  // The broadphase must list this step's overlaps. A body ends the step inside the box it had
  // for it (start and predicted end) unless a contact turned it: only those need a new box.
  for (Rigidbody* rigidbody : bodies) {
    btRigidBody& body = *rigidbody->body;
    if (rigidbody->builtKinematic || !body.isActive()) continue;
    btVector3 min, max;
    body.getCollisionShape()->getAabb(body.getWorldTransform(), min, max);
    const btBroadphaseProxy& proxy = *body.getBroadphaseHandle();
    if (!Within(min, max, proxy)) dynamics->updateSingleAabb(&body);
  }
  std::vector<engine::Collider*> touching;
  for (engine::Collider* trigger : triggers) {
    auto& ghost = static_cast<btGhostObject&>(*trigger->object);
    const btBroadphaseProxy& own = *ghost.getBroadphaseHandle();
    for (int i = 0; i < ghost.getNumOverlappingObjects(); ++i) {
      btCollisionObject& other = *ghost.getOverlappingObject(i);
      // Two triggers are tested once, by the older.
      if (IsTrigger(other) && ColliderOf(other, -1)->GetInstanceID() < trigger->GetInstanceID()) continue;
      // The broadphase drops pairs that parted only every few steps.
      const btBroadphaseProxy& proxy = *other.getBroadphaseHandle();
      if (!TestAabbAgainstAabb2(own.m_aabbMin, own.m_aabbMax, proxy.m_aabbMin, proxy.m_aabbMax)) continue;
      touching.clear();
      CollectTouching(*dynamics, ghost, other, touching);
      for (engine::Collider* collider : touching) {
        // The parts of one body do not report to each other.
        if (trigger->body && trigger->body == collider->body) continue;
        touches.push_back(TriggerTracker::Touch{trigger, collider});
      }
    }
  }
  return touches;
}

}  // namespace physics
