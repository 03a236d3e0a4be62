#include "platform/fps/ThrownGrenade.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/fps/ExplosiveProp.h"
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

// Below this speed into the ground the grenade rolls along it instead of bouncing.
constexpr float rollingSpeed = 1.5f;
// How fast rolling slows it, m/s².
constexpr float rollingDrag = 6.0f;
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
  const Vector3 down(0.0f, -1.0f, 0.0f);
  Vector3 position = transform().position();
  const auto ground = rolling ? physics::Physics::Raycast(position, down, radius + 0.03f, shotLayers) : std::nullopt;
  rolling = ground.has_value();
  if (rolling) {
    // On the ground: held to it, pulled down its slope, slowed by rolling.
    const Vector3 normal = glm::normalize(ground->normal);
    const Vector3 gravityAlong = down * gravity - normal * glm::dot(down * gravity, normal);
    speed = speed - normal * glm::dot(speed, normal) + gravityAlong * step;
    const float slower = std::max(0.0f, glm::length(speed) - rollingDrag * step);
    speed = slower > 0.0f ? glm::normalize(speed) * slower : Vector3(0.0f);
    position = ground->point + normal * radius;
    if (normal.y > 0.7f && slower < restingSpeed) {
      speed = Vector3(0.0f);
      atRest = true;
      transform().SetPosition(position);
      return;
    }
  } else {
    speed.y -= gravity * step;
  }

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
    Bounce(normal);
  }
  // A ray along the flight can graze past the ground: never end a step sunk into it.
  const Vector3 up(0.0f, 1.0f, 0.0f);
  if (const auto under = physics::Physics::Raycast(position + up * radius, down, 2.0f * radius, shotLayers);
      under && under->normal.y > 0.7f && under->point.y + radius > position.y) {
    position.y = under->point.y + radius;
    Bounce(glm::normalize(under->normal));
  }
  transform().SetPosition(position);
  transform().Rotate(spin * step * (rolling ? 0.5f : 1.0f));
}

void ThrownGrenade::Bounce(const Vector3& normal) {
  const float into = glm::dot(speed, normal);
  if (into >= 0.0f) return;
  const Vector3 along = speed - normal * into;
  if (-into < rollingSpeed && normal.y > 0.7f) {
    // Too slow to bounce off the ground: it rolls on along it.
    speed = along;
    rolling = true;
  } else {
    speed = along * (1.0f - friction) - normal * (into * bounciness);
  }
  spin *= 0.6f;
}

void ThrownGrenade::Explode() {
  exploded = true;
  if (ExplosiveProp* blast = gameObject().GetComponent<ExplosiveProp>()) blast->Detonate();
  engine::Destroy(&gameObject());
}

}  // namespace fps
