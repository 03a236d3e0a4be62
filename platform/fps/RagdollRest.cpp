/*
 * Waits until the rigidbodies found under the object at start have all stayed slower than
 * restSpeed for restSeconds, then disables them once and stops checking.
 */
#include "platform/fps/RagdollRest.h"

#include <algorithm>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace fps {
namespace {

const engine::Registration<RagdollRest> registration("RagdollRest", [](engine::TypeBuilder<RagdollRest>& type) {
  type.Field("restSpeed", &RagdollRest::restSpeed).Field("restSeconds", &RagdollRest::restSeconds);
});

}  // namespace

void RagdollRest::Start() {
  for (physics::Rigidbody* body : gameObject().GetComponentsInChildren<physics::Rigidbody>()) bodies.emplace_back(body);
}

void RagdollRest::FixedUpdate() {
  if (rested) return;
  const bool slow = std::all_of(bodies.begin(), bodies.end(), [this](const engine::Handle<physics::Rigidbody>& body) {
    // Empty handles and kinematic bodies count as slow, so they can't hold up the rest.
    return !body || body->isKinematic || glm::length(body->velocity()) < restSpeed;
  });
  // A single fast step starts the count again, so the slow time must be unbroken.
  still = slow ? still + engine::Time::fixedDeltaTime : 0.0f;
  if (still < restSeconds) return;
  for (const engine::Handle<physics::Rigidbody>& body : bodies) {
    if (body) body->SetEnabled(false);
  }
  rested = true;
}

}  // namespace fps
