/*
 * Fires hitscan bursts whose accuracy depends on how long and how steadily the gun has been aimed.
 * Aim builds up the time on target and the target's smoothed speed, Spread turns both into a cone
 * angle, and Fire uses that cone once its checks pass. Shoot then casts the ray and applies the
 * damage, and ShowShot draws the result. Aim has to come before Fire, and at most once a frame,
 * because every call while aiming adds the whole frame time. Lower throws that progress away.
 */
#include "platform/fps/NpcGun.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/fps/AudioPool.h"
#include "platform/fps/NpcHooks.h"
#include "platform/fps/Layers.h"
#include "platform/fps/Particles.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/physics/Physics.h"

namespace fps {
namespace {

using engine::Vector3;

const engine::Registration<NpcGun> registration("NpcGun", [](engine::TypeBuilder<NpcGun>& type) {
  type.Field("muzzle", &NpcGun::muzzle)
      .Field("muzzleFlash", &NpcGun::muzzleFlash)
      .Field("shotSound", &NpcGun::shotSound)
      .Field("damage", &NpcGun::damage)
      .Field("fireRate", &NpcGun::fireRate)
      .Field("burstMin", &NpcGun::burstMin)
      .Field("burstMax", &NpcGun::burstMax)
      .Field("burstPause", &NpcGun::burstPause)
      .Field("range", &NpcGun::range)
      .Field("wideSpread", &NpcGun::wideSpread)
      .Field("tightSpread", &NpcGun::tightSpread)
      .Field("aimTime", &NpcGun::aimTime)
      .Field("movingSpread", &NpcGun::movingSpread)
      .Field("accuracy", &NpcGun::accuracy)
      .Field("tracerEvery", &NpcGun::tracerEvery)
      .Check([](const NpcGun& gun, engine::CheckReport& report) {
        // Written as a negated test so that NaN, which fails every comparison, is reported too.
        const auto atLeast = [&](const char* field, float value, float least) {
          if (!(value >= least && std::isfinite(value))) {
            report.Problem(field, std::to_string(value) + " must be " + std::to_string(least) + " or more");
          }
        };
        // Zero is refused as well: fireRate and accuracy are both divisors later on.
        const auto above = [&](const char* field, float value) {
          if (!(value > 0.0f && std::isfinite(value)))
            report.Problem(field, std::to_string(value) + " must be above 0");
        };
        atLeast("damage", gun.damage, 0.0f);
        above("fireRate", gun.fireRate);
        above("range", gun.range);
        above("accuracy", gun.accuracy);
        atLeast("burstPause", gun.burstPause, 0.0f);
        atLeast("aimTime", gun.aimTime, 0.0f);
        atLeast("movingSpread", gun.movingSpread, 0.0f);
        atLeast("tightSpread", gun.tightSpread, 0.0f);
        // With wideSpread at least tightSpread, holding the aim can only narrow the cone.
        if (!(gun.wideSpread >= gun.tightSpread && gun.wideSpread < 45.0f)) {
          report.Problem("wideSpread",
                         std::to_string(gun.wideSpread) + " must be from tightSpread to below 45 degrees");
        }
        if (gun.burstMin < 1) report.Problem("burstMin", std::to_string(gun.burstMin) + " must be 1 or more");
        if (gun.burstMax < gun.burstMin) {
          report.Problem("burstMax", std::to_string(gun.burstMax) + " must be burstMin or more");
        }
        // Shoot takes the round count modulo this value, so zero would divide by zero.
        if (gun.tracerEvery < 1) report.Problem("tracerEvery", std::to_string(gun.tracerEvery) + " must be 1 or more");
      });
});

constexpr float flashSeconds = 0.05f;
constexpr float tracerSpeed = 160.0f;

// A unit vector at random within `degrees` of `direction`, evenly over the cone's disc.
Vector3 Scatter(const Vector3& direction, float degrees) {
  // Near vertical, the cross product with the up axis shrinks towards zero and could not be
  // normalized reliably, so a fixed axis stands in.
  const Vector3 side =
      std::abs(direction.y) < 0.99f ? glm::normalize(glm::cross(direction, Vector3(0, 1, 0))) : Vector3(1, 0, 0);
  const Vector3 lift = glm::cross(side, direction);
  // The square root spreads shots evenly by area; without it they would bunch in the middle. A
  // random value of 0.25 lands at half the radius, which encloses a quarter of the disc.
  const float radius = std::tan(glm::radians(degrees)) * std::sqrt(engine::Random::value());
  const float turn = engine::Random::Range(0.0f, 6.2831853f);
  return glm::normalize(direction + (side * std::cos(turn) + lift * std::sin(turn)) * radius);
}

}  // namespace

Vector3 NpcGun::Muzzle() const { return muzzle ? muzzle->transform.position() : transform().position(); }

void NpcGun::Aim(const Vector3& point) {
  const float deltaTime = engine::Time::deltaTime();
  if (isAiming && deltaTime > 0.0f) {
    // Smoothed, so one jerky frame does not throw the aim wide.
    const float speed = glm::distance(point, lastAimPoint) / deltaTime;
    // Closes a share of the gap per frame: 0.2 of it at 0.025 s. The cap stops frames longer than
    // 0.125 s from overshooting.
    targetSpeed += (speed - targetSpeed) * std::min(1.0f, deltaTime * 8.0f);
    aimedFor += deltaTime;
  } else if (!isAiming) {
    targetSpeed = 0.0f;
    aimedFor = 0.0f;
  }
  isAiming = true;
  lastAimPoint = point;
  aimPoint = point;
}

void NpcGun::Lower() {
  isAiming = false;
  aimedFor = 0.0f;
  targetSpeed = 0.0f;
}

// Degrees. With wideSpread 6, tightSpread 2 and half of aimTime held, the base is 4; accuracy 2
// halves it to 2. The target's movement is added afterwards, so accuracy does not reduce that
// part.
float NpcGun::Spread() const {
  const float held = aimTime > 0.0f ? std::clamp(aimedFor / aimTime, 0.0f, 1.0f) : 1.0f;
  return (wideSpread + (tightSpread - wideSpread) * held) / accuracy + targetSpeed * movingSpread;
}

// Returns true only when a round leaves the gun, so it can be called every frame. A burst cut
// short by Lower keeps its remaining rounds and its next shot time.
bool NpcGun::Fire() {
  if (npcHooks().frozen && npcHooks().frozen()) return false;
  if (!isAiming) return false;
  const double now = engine::Time::timeAsDouble();
  if (now < nextShotTime) return false;
  const Vector3 from = Muzzle();
  const Vector3 toTarget = aimPoint - from;
  const float distance = glm::length(toTarget);
  // Also protects the division by distance below.
  if (!(distance > 1e-3f) || distance > range) return false;
  if (roundsLeftInBurst <= 0) roundsLeftInBurst = engine::Random::Range(burstMin, burstMax + 1);
  // Low accuracy or a fast target can push the spread past any checked limit; the cap keeps the
  // tangent in Scatter small.
  Shoot(from, Scatter(toTarget / distance, std::min(Spread(), 44.0f)));
  --roundsLeftInBurst;
  // Counted from now, not from the previous due time, so a late frame is not made up with extra
  // shots.
  nextShotTime = now + 1.0 / fireRate;
  // Added to the normal interval: at fireRate 10 and burstPause 1, the next burst starts 0.8 to
  // 1.4 s later.
  if (roundsLeftInBurst == 0) nextShotTime += burstPause * engine::Random::Range(0.7f, 1.3f);
  return true;
}

void NpcGun::Shoot(const Vector3& from, const Vector3& direction) {
  ++roundsFired;
  // The ray runs to full range, not just to the aim point, so a miss strikes whatever lies behind.
  const std::optional<physics::RaycastHit> hit = physics::Physics::Raycast(from, direction, range, npcRayLayers);
  const Vector3 end = hit ? hit->point : from + direction * range;
  if (hit) {
    if (PlayerVitals* vitals = hit->gameObject->GetComponentInParent<PlayerVitals>()) {
      vitals->ApplyDamage(damage, &transform(), false);
    } else {
      Particles::Emit(Particles::Kind::Spark, hit->point, hit->normal, 3, 0.8f);
      Particles::Emit(Particles::Kind::Dust, hit->point, hit->normal, 2, 0.6f);
    }
  }
  // With tracerEvery 3, rounds 3, 6 and 9 are tracers.
  ShowShot(from, end, roundsFired % tracerEvery == 0);
  AudioPool::PlayClipAt(shotSound, from, 0.9f, engine::Random::Range(0.94f, 1.06f));
  if (animator) animator->SetTrigger("Fire");
}

void NpcGun::ShowShot(const Vector3& from, const Vector3& to, bool tracer) {
  const Vector3 path = to - from;
  const float length = glm::length(path);
  const Vector3 heading = length > 1e-4f ? path / length : transform().forward();
  Particles::Emit(Particles::Kind::Flash, from, heading, 1, 0.35f);
  if (muzzleFlash) {
    muzzleFlash->SetActive(true);
    // Every shot restarts the countdown, so the flash stays lit when rounds follow faster than
    // flashSeconds.
    flashLeft = flashSeconds;
  }
  // A tracer starts a little ahead of the muzzle, so it streaks away from the shooter.
  if (!tracer || length < 3.0f) return;
  Particles::Piece streak;
  streak.shape = engine::Primitive::Box;
  streak.position = from + heading * 1.5f;
  streak.velocity = heading * tracerSpeed;
  streak.startColor = {3.0f, 2.4f, 1.2f, 0.9f};
  streak.endColor = {2.5f, 1.6f, 0.6f, 0.7f};
  streak.startSize = streak.endSize = 0.025f;
  // Expires on reaching the end point: a 17.5 long path leaves 16 to cover, which takes 0.1 s.
  streak.lifetime = (length - 1.5f) / tracerSpeed;
  streak.stretch = 0.012f;
  Particles::Emit(streak);
}

void NpcGun::Start() { animator = gameObject().GetComponentInChildren<engine::Animator>(); }

void NpcGun::Update() {
  if (flashLeft <= 0.0f) return;
  flashLeft -= engine::Time::deltaTime();
  if (flashLeft <= 0.0f && muzzleFlash) muzzleFlash->SetActive(false);
}

}  // namespace fps
