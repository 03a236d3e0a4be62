#include "platform/fps/CameraControl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Camera.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/fps/CameraShake.h"
#include "platform/fps/CharacterMotor.h"
#include "platform/fps/PlayerVitals.h"

namespace fps {
namespace {

using engine::Quaternion;
using engine::Vector3;

const engine::Registration<CameraControl> registration("CameraControl", [](engine::TypeBuilder<CameraControl>& type) {
  type.Field("playerObj", &CameraControl::playerObj)
      .Field("viewPivot", &CameraControl::viewPivot)
      .Field("bobHeight", &CameraControl::bobHeight)
      .Field("bobSway", &CameraControl::bobSway)
      .Field("stepLength", &CameraControl::stepLength)
      .Field("landingDip", &CameraControl::landingDip)
      .Field("deepestDip", &CameraControl::deepestDip)
      .Field("deathFall", &CameraControl::deathFall)
      .Field("deathHeight", &CameraControl::deathHeight)
      .Check([](const CameraControl& camera, engine::CheckReport& report) {
        if (!camera.playerObj) report.Problem("playerObj", "names no player object; the framework finds the player through it");
        if (!camera.viewPivot) report.Problem("viewPivot", "names no view pivot to follow");
        if (!(camera.stepLength > 0.0f)) report.Problem("stepLength", "must be above 0");
        if (!(camera.deathFall > 0.0f)) report.Problem("deathFall", "must be above 0 seconds");
      });
});

// The landing dip springs back critically damped: quick, without wobbling.
constexpr float dipStiffness = 140.0f;
// Falls slower than this (m/s) make no dip: stepping down a kerb is not a landing.
constexpr float softestLanding = 2.0f;
// Roll of the view lying on the ground, degrees.
constexpr float lyingRoll = 75.0f;

}  // namespace

engine::GameObject* CameraControl::Player() {
  if (!engine::World::exists()) return nullptr;
  const engine::Camera* camera = engine::Camera::Main(engine::World::current());
  const auto* control = camera ? camera->gameObject().GetComponent<CameraControl>() : nullptr;
  return control ? control->playerObj.Get() : nullptr;
}

void CameraControl::LateUpdate() {
  if (!viewPivot) return;
  const float dt = engine::Time::deltaTime();
  const engine::Transform& pivot = viewPivot->transform;
  Vector3 position = pivot.position();
  Quaternion rotation = pivot.rotation();
  const auto* vitals = playerObj ? playerObj->GetComponent<PlayerVitals>() : nullptr;
  if (vitals && vitals->dead()) {
    Dying(position, rotation, dt);
  } else {
    // The bob moves the view in the body's frame: up and down, and sideways with each step.
    Vector3 side = pivot.right();
    side.y = 0.0f;
    side = glm::length(side) > 1e-4f ? glm::normalize(side) : Vector3(1.0f, 0.0f, 0.0f);
    const Vector3 bob = Bob(dt);
    position += side * bob.x + Vector3(0.0f, bob.y, 0.0f);
    rotation = rotation * PendingKick() * glm::angleAxis(glm::radians(bob.z), Vector3(0.0f, 0.0f, 1.0f));
  }
  const Vector3 shake = CameraShake::Offset(position);
  rotation = rotation * engine::EulerDegrees(shake);
  transform().SetPosition(position);
  transform().SetRotation(rotation);
}

Quaternion CameraControl::PendingKick() {
  if (!look || &look->gameObject() != viewPivot.Get()) look = viewPivot->GetComponent<LookState>();
  if (!look) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  // Yaw about the world's up, as the look turns; pitch about the view's own right, upwards.
  const Quaternion yaw = glm::angleAxis(glm::radians(look->recoilX), glm::inverse(viewPivot->transform.rotation()) *
                                                                        Vector3(0.0f, 1.0f, 0.0f));
  return yaw * glm::angleAxis(glm::radians(look->recoilY), Vector3(-1.0f, 0.0f, 0.0f));
}

Vector3 CameraControl::Bob(float dt) {
  const auto* motor = playerObj ? playerObj->GetComponent<CharacterMotor>() : nullptr;
  if (!motor || !(dt > 0.0f)) return Vector3(0.0f, dip, 0.0f);
  const bool walking = motor->grounded() && !motor->swimming();
  const float speed = walking ? motor->groundSpeed() : 0.0f;
  // The bob grows with the pace and fades out, never jumps, when the body stops or leaves the ground.
  const float wanted = std::clamp(speed / std::max(0.1f, motor->sprintSpeed), 0.0f, 1.0f);
  bobWeight += (wanted - bobWeight) * (1.0f - std::exp(-8.0f * dt));
  stridePhase = std::fmod(stridePhase + speed * dt / stepLength * std::numbers::pi_v<float>,
                          2.0f * std::numbers::pi_v<float>);
  if (motor->landingSpeed() > softestLanding) {
    dipSpeed -= std::min(deepestDip * 12.0f, motor->landingSpeed() * landingDip * 12.0f);
  }
  const float damping = 2.0f * std::sqrt(dipStiffness);
  dipSpeed += (-dipStiffness * dip - damping * dipSpeed) * dt;
  dip = std::clamp(dip + dipSpeed * dt, -deepestDip, deepestDip);
  // Lowest as each foot lands (twice a stride), swaying towards the foot that carries the body.
  const float lift = -bobHeight * bobWeight * 0.5f * (1.0f - std::cos(2.0f * stridePhase));
  const float sway = bobSway * bobWeight * std::sin(stridePhase);
  const float roll = 0.6f * bobWeight * std::sin(stridePhase);
  return Vector3(sway, lift + dip, roll);
}

void CameraControl::Dying(Vector3& position, Quaternion& rotation, float dt) {
  if (deadFor < 0.0f) {
    deadFor = 0.0f;
    fallFrom = transform().position() - position;
  }
  deadFor += std::max(0.0f, dt);
  const float t = std::min(1.0f, deadFor / deathFall);
  // Falling: slow at first, hitting the ground fast.
  const float fallen = t * t;
  const Vector3 ground = playerObj->transform.position() + Vector3(0.0f, deathHeight, 0.0f);
  const Vector3 eye = position + fallFrom * (1.0f - fallen);
  position = glm::mix(eye, Vector3(eye.x, ground.y, eye.z), fallen);
  rotation = rotation * glm::angleAxis(glm::radians(lyingRoll * fallen), Vector3(0.0f, 0.0f, 1.0f)) *
             glm::angleAxis(glm::radians(-15.0f * fallen), Vector3(1.0f, 0.0f, 0.0f));
}

}  // namespace fps
