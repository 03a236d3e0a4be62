#include "platform/fps/ThrownGrenade.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/fps/Layers.h"
#include "platform/physics/Physics.h"

namespace fps {
namespace {

using engine::Vector3;

const engine::Registration<ThrownGrenade> registration("ThrownGrenade", [](engine::TypeBuilder<ThrownGrenade>& type) {
  type.Field("fuse", &ThrownGrenade::fuse)
      .Field("radius", &ThrownGrenade::radius)
      .Field("bounciness", &ThrownGrenade::bounciness)
      .Field("friction", &ThrownGrenade::friction)
      .Field("gravity", &ThrownGrenade::gravity)
      .Check([](const ThrownGrenade& grenade, engine::CheckReport& report) {
        if (!(grenade.fuse >= 0.0f)) report.Problem("fuse", "must be 0 or more seconds");
        if (!(grenade.radius > 0.0f)) report.Problem("radius", "must be above 0");
        if (!(grenade.bounciness >= 0.0f && grenade.bounciness <= 1.0f)) {
          report.Problem("bounciness", "must lie between 0 and 1");
        }
        if (!(grenade.friction >= 0.0f && grenade.friction <= 1.0f)) {
          report.Problem("friction", "must lie between 0 and 1");
        }
      });
});

// Below this speed into a surface the grenade rolls along it instead of bouncing.
constexpr float rollingSpeed = 1.0f;
// How fast rolling slows it, m/s².
constexpr float rollingDrag = 3.0f;
// Slower than this on ground it lies still.
constexpr float restingSpeed = 0.15f;

}  // namespace

void ThrownGrenade::Launch(const Vector3& initialVelocity) {
  speed = initialVelocity;
  spin = Vector3(engine::Random::Range(-720.0f, 720.0f), engine::Random::Range(-360.0f, 360.0f), 0.0f);
  atRest = false;
  lit = true;
  fuseRemaining = fuse;
}

void ThrownGrenade::Start() {
  // One placed in the scene rather than thrown is lit when it starts.
  if (!lit) Launch(speed);
}

void ThrownGrenade::FixedUpdate() {
  if (exploded) return;
  const float step = engine::Time::deltaTime();
  if (!atRest) Move(step);
  fuseRemaining -= step;
  if (fuseRemaining <= 0.0f) Explode();
}

void ThrownGrenade::Move(float step) {
  speed.y -= gravity * step;
  Vector3 position = transform().position();
  float timeLeft = step;
  // A few contacts a step at most: a corner can turn it twice.
  for (int contact = 0; contact < 3 && timeLeft > 0.0f; ++contact) {
    const float distance = glm::length(speed) * timeLeft;
    if (!(distance > 1e-6f)) break;
    const Vector3 heading = speed / glm::length(speed);
    const auto hit = physics::Physics::Raycast(position, heading, distance + radius, shotLayers);
    if (!hit) {
      position += speed * timeLeft;
      break;
    }
    // The ball touching the surface where the ray met it, never sunk into it.
    const Vector3 normal = glm::normalize(hit->normal);
    const Vector3 touching = hit->point + normal * radius;
    timeLeft *= 1.0f - std::min(1.0f, glm::length(touching - position) / distance);
    position = touching;
    const float into = glm::dot(speed, normal);
    if (into >= 0.0f) {
      // Already moving away from it.
      position += speed * timeLeft;
      break;
    }
    Vector3 along = speed - normal * into;
    if (-into < rollingSpeed) {
      // Rolling: the surface holds it and drags it to a stop.
      const float slower = std::max(0.0f, glm::length(along) - rollingDrag * step);
      along = glm::length(along) > 0.0f ? glm::normalize(along) * slower : along;
      speed = along;
      spin *= 0.9f;
      if (normal.y > 0.7f && slower < restingSpeed) {
        speed = Vector3(0.0f);
        atRest = true;
        break;
      }
    } else {
      speed = along * (1.0f - friction) - normal * (into * bounciness);
      spin *= 0.6f;
    }
  }
  transform().SetPosition(position);
  transform().Rotate(spin * step);
}

void ThrownGrenade::Explode() {
  exploded = true;
  engine::Destroy(&gameObject());
}

}  // namespace fps
