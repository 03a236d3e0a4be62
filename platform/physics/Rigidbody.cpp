/*
 * Connects the Rigidbody component to its Bullet body, which PhysicsWorld builds and updates.
 * Calls from game code first go through Simulated or Current, so that pending changes reach the
 * body before it is read or pushed. Enabling and disabling only register the component with the
 * world or take it out.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics {
namespace {
const engine::Registration<Rigidbody> registration("Rigidbody", [](engine::TypeBuilder<Rigidbody>& type) {
  type.Field("mass", &Rigidbody::mass)
      .Field("friction", &Rigidbody::friction)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity)
      .Check([](const Rigidbody& body, engine::CheckReport& report) {
        // Written as a negated test so that NaN, which fails every comparison, is reported too.
        if (!(body.friction >= 0.0f && std::isfinite(body.friction))) {
          report.Problem("friction", std::to_string(body.friction) + " must be 0 or more");
        }
      });
});
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

btRigidBody* Rigidbody::Simulated() const {
  // Colliders or the body itself may have been enabled since the last step.
  if (isActiveAndEnabled()) PhysicsWorld::Get().Flush();
  return body.get();
}

// Flush comes first, through Simulated, because a body just enabled has to exist before fields can
// be applied to it. The pointer is then read afresh instead of reusing the earlier one.
btRigidBody* Rigidbody::Current() {
  if (!Simulated()) return nullptr;
  PhysicsWorld::Get().ApplyFields(*this);
  return body.get();
}

void Rigidbody::AddForce(const engine::Vector3& force, ForceMode mode) {
  btRigidBody* simulated = Current();
  // Tests the built flag, not the field, as it describes the body Bullet actually holds.
  if (!simulated || builtKinematic) return;
  const btVector3 amount = ToBullet(force);
  // For mass 2 and an amount of 6: Force accelerates by 3 m/s², Acceleration by 6 m/s² (a force of
  // 12), Impulse adds 3 m/s and VelocityChange 6 m/s.
  switch (mode) {
    case ForceMode::Force: simulated->applyCentralForce(amount); break;
    case ForceMode::Acceleration: simulated->applyCentralForce(amount * simulated->getMass()); break;
    case ForceMode::Impulse: simulated->applyCentralImpulse(amount); break;
    case ForceMode::VelocityChange:
      // Bullet applies the linear factor itself to forces and impulses, but not to a velocity set
      // directly.
      simulated->setLinearVelocity(simulated->getLinearVelocity() + amount * simulated->getLinearFactor());
      break;
  }
  // A sleeping body is not moved by the simulation, so it is woken.
  simulated->activate();
}

engine::Vector3 Rigidbody::velocity() const {
  // Reading does not apply changed fields, hence Simulated and not Current.
  const btRigidBody* simulated = Simulated();
  return simulated ? FromBullet(simulated->getLinearVelocity()) : engine::Vector3(0.0f);
}

void Rigidbody::SetVelocity(const engine::Vector3& value) {
  btRigidBody* simulated = Current();
  if (!simulated || builtKinematic) return;
  simulated->setLinearVelocity(ToBullet(value));
  simulated->activate();
}

void Rigidbody::MovePosition(const engine::Vector3& position) {
  // The transform moves even without a body; with one, it must already hold the new position when
  // the world follows it.
  transform().SetPosition(position);
  if (Current()) PhysicsWorld::Get().FollowTransform(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Rigidbody::OnDisable() { PhysicsWorld::Get().Remove(*this); }

}  // namespace physics
