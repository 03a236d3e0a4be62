/*
 * Connects a collider component to the PhysicsWorld: enabling adds it, disabling removes it, and
 * questions about its body or bounds go to the world. The size check and logging helpers here
 * serve the derived shapes.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {
const Registration<Collider> registration("Collider", [](TypeBuilder<Collider>& type) {
  type.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
});
}  // namespace

Collider::Collider() = default;
Collider::~Collider() = default;

physics::Rigidbody* Collider::attachedRigidbody() const {
  // A body enabled since the last step may be about to take this collider.
  if (state != State::Off) physics::PhysicsWorld::Get().Flush();
  return body;
}

physics::Bounds Collider::bounds() const { return physics::PhysicsWorld::Get().BoundsOf(*this); }

// Does nothing while the collider is off, as it is not in the world then.
void Collider::Refresh() {
  if (state != State::Off) physics::PhysicsWorld::Get().Refresh(*this);
}

void Collider::OnEnable() { physics::PhysicsWorld::Get().Add(*this); }

void Collider::OnDisable() { physics::PhysicsWorld::Get().Remove(*this); }

// Returns a usable size whatever the field holds: -2 gives 2, while NaN and infinity give 0.
// Corrected values are logged under the field's name.
float Collider::Magnitude(float value, const char* field) const {
  if (value >= 0.0f && std::isfinite(value)) return value;
  const float used = std::isfinite(value) ? -value : 0.0f;
  Complain(std::string(field) + " is " + std::to_string(value) + ", expected 0 or more; " + std::to_string(used) +
           " is used");
  return used;
}

void Collider::Complain(const std::string& problem) const {
  Log(Type().name + " on \"" + gameObject().Path() + "\": " + problem);
}

}  // namespace engine
