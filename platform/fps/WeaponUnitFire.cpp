// The weapon's actions: the fire operation and what it leads to (a shot, a swing, a throw), and
// the reload sequence.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/fps/InputRecord.h"
#include "platform/fps/Layers.h"
#include "platform/fps/Noise.h"
#include "platform/fps/ShotTrace.h"
#include "platform/fps/ThrownGrenade.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"
#include "platform/fps/WeaponViewModel.h"
#include "platform/physics/Physics.h"

namespace fps {
namespace {

using engine::Vector3;

// Where shots start and which way they go: the main camera, or the weapon itself without one.
struct View {
  Vector3 position;
  Vector3 forward;
  Vector3 right;
  Vector3 up;
};

View ViewOf(const engine::Transform& transform) {
  return {transform.position(), transform.forward(), transform.right(), transform.up()};
}

}  // namespace

void WeaponUnit::Fire() {
  if (hooks().firing) hooks().firing(*this);
  // Refusals: a paused game, a weapon not in hand or not ready.
  if (!(engine::Time::timeScale() > 0.0f) || !haveWeapon || unarmed || !isActiveAndEnabled()) return;
  if (isReloading) {
    // Shells go in one at a time: a shot breaks off the reload when there is one to fire.
    if (!reloadOneByOne || bulletsLeft <= 0) return;
    StopReload();
  }
  if (busy()) return;
  const double now = engine::Time::timeAsDouble();
  if (melee()) {
    readyTime = now + fireRate;
    StartSequence(Swing());
    return;
  }
  if (doReload ? bulletsLeft <= 0 : ammo <= 0) {
    PlayEmpty();
    if (doReload && ammo > 0) Reload();
    return;
  }
  readyTime = now + fireRate;
  if (doReload) {
    Shoot();
    Kick();
    bulletsLeft -= 1;
  } else {
    Throw();
    Kick();
    ammo -= 1;
    ApplyAim();
    if (hooks().shotWithoutReload) hooks().shotWithoutReload(*this);
  }
}

Vector3 WeaponUnit::ShotDirection(const Vector3& forward, const Vector3& right, const Vector3& up) const {
  // Uniform over the cone's disc: most shots near the centre, none outside the spread.
  const float spread = CurrentSpread();
  const float radius = std::tan(spread) * std::sqrt(engine::Random::value());
  const float angle = engine::Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  return glm::normalize(forward + right * (radius * std::cos(angle)) + up * (radius * std::sin(angle)));
}

void WeaponUnit::Shoot() {
  const engine::Camera* camera = rack() ? rack()->viewCamera() : nullptr;
  const View view = ViewOf(camera ? camera->transform() : transform());
  for (int pellet = 0; pellet < std::max(1, projectileCount); ++pellet) {
    const Vector3 direction = ShotDirection(view.forward, view.right, view.up);
    const ShotPath path = TraceShot(view.position, direction, range, penetration);
    if (path.first) HitObject(*path.first, direction, false);
    if (path.second) HitObject(*path.second, direction, true);
  }
  Play(shotSound);
  EmitNoise(Noise::Kind::Shot, noiseRadius);
}

void WeaponUnit::EmitNoise(Noise::Kind kind, float radius) const {
  const engine::GameObject* player = rack() && rack()->input() ? &rack()->input()->gameObject() : &gameObject();
  Noise::Emit({kind, transform().position(), radius, player});
}

void WeaponUnit::Throw() {
  Play(shotSound);
  if (viewModel) viewModel->BeginSwing(std::min(fireRate, 0.6f));
  if (!grenadeTemplate) return;
  const engine::Camera* camera = rack() ? rack()->viewCamera() : nullptr;
  const View view = ViewOf(camera ? camera->transform() : transform());
  // From the hand, a little ahead and to the right; from the eye when a wall is that close.
  Vector3 start = view.position + view.forward * 0.35f + view.right * 0.12f - view.up * 0.1f;
  const Vector3 reach = start - view.position;
  if (physics::Physics::Raycast(view.position, reach, glm::length(reach) + 0.1f, shotLayers)) start = view.position;
  engine::GameObject* grenade = engine::Instantiate(*grenadeTemplate);
  grenade->transform.SetPosition(start);
  grenade->transform.SetRotation(engine::EulerDegrees(
      Vector3(engine::Random::Range(0.0f, 360.0f), engine::Random::Range(0.0f, 360.0f), 0.0f)));
  grenade->SetActive(true);
  // Thrown a little upwards of the view, so a throw straight ahead still arcs.
  if (ThrownGrenade* flight = grenade->GetComponent<ThrownGrenade>()) {
    flight->Launch(glm::normalize(view.forward + view.up * 0.35f) * throwSpeed);
  }
}

engine::Sequence WeaponUnit::Swing() {
  Play(shotSound);
  if (viewModel) viewModel->BeginSwing(fireRate);
  co_await engine::Seconds{meleeSwingDelay};
  const engine::Camera* camera = rack() ? rack()->viewCamera() : nullptr;
  const View view = ViewOf(camera ? camera->transform() : transform());
  if (const auto hit = physics::Physics::Raycast(view.position, view.forward, range, shotLayers)) {
    HitObject(*hit, view.forward, false);
    EmitNoise(Noise::Kind::Impact, noiseRadius);
  }
}

void WeaponUnit::PlayEmpty() {
  // One click per pull, not one a frame while the trigger is held.
  const double now = engine::Time::timeAsDouble();
  if (now - lastEmptyClick < 0.3) return;
  lastEmptyClick = now;
  Play(emptySound);
}

void WeaponUnit::Reload() {
  if (hooks().reloading) hooks().reloading(*this);
  if (!CanReload()) return;
  reloadSequence = StartSequence(ReloadSequence());
}

bool WeaponUnit::CanReload() const {
  return doReload && !melee() && !unarmed && haveWeapon && isActiveAndEnabled() && !isReloading &&
         engine::Time::timeScale() > 0.0f && engine::Time::timeAsDouble() >= drawnAt &&
         bulletsLeft < bulletsPerClip && ammo > 0;
}

engine::Sequence WeaponUnit::ReloadSequence() {
  isReloading = true;
  if (reloadOneByOne) {
    const int shells = std::min(bulletsPerClip - bulletsLeft, ammo);
    if (viewModel) viewModel->BeginReload(reloadTime * static_cast<float>(shells));
    while (bulletsLeft < bulletsPerClip && ammo > 0) {
      Play(reloadSound);
      co_await engine::Seconds{reloadTime};
      bulletsLeft += 1;
      ammo -= 1;
    }
  } else {
    Play(reloadSound);
    if (viewModel) viewModel->BeginReload(reloadTime);
    co_await engine::Seconds{reloadTime};
    const int taken = std::min(bulletsPerClip - bulletsLeft, ammo);
    bulletsLeft += taken;
    ammo -= taken;
  }
  isReloading = false;
  if (viewModel) viewModel->EndReload();
}

void WeaponUnit::StopReload() {
  StopSequence(reloadSequence);
  isReloading = false;
  if (viewModel) viewModel->EndReload();
}

}  // namespace fps
