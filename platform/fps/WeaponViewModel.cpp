/*
 * Moves a first-person weapon model by adding procedural offsets to its rest pose. The begin and
 * end calls and the kick mostly just record start times and strengths; Pose turns that state into
 * a local position and rotation, so nothing moves until it runs. Timed motions are read from the
 * game clock, and a negative start time means the motion is not running. Awake must come first,
 * since it captures the rest pose that the offsets build on.
 */
#include "platform/fps/WeaponViewModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/fps/Particles.h"

namespace fps {
namespace {

using engine::Vector2;
using engine::Vector3;

const engine::Registration<WeaponViewModel> registration(
    "WeaponViewModel", [](engine::TypeBuilder<WeaponViewModel>& type) {
      type.Field("aimPosition", &WeaponViewModel::aimPosition)
          .Field("kickBack", &WeaponViewModel::kickBack)
          .Field("kickPitch", &WeaponViewModel::kickPitch)
          .Field("recoverRate", &WeaponViewModel::recoverRate)
          .Field("swayAmount", &WeaponViewModel::swayAmount)
          .Field("swayLimit", &WeaponViewModel::swayLimit)
          .Field("bobAmount", &WeaponViewModel::bobAmount)
          .Field("bobRate", &WeaponViewModel::bobRate)
          .Field("reloadDip", &WeaponViewModel::reloadDip)
          .Field("reloadTilt", &WeaponViewModel::reloadTilt)
          .Field("muzzleFlash", &WeaponViewModel::muzzleFlash)
          .Field("flashTime", &WeaponViewModel::flashTime)
          .Field("flashGlow", &WeaponViewModel::flashGlow);
    });

// Smooth step for t from 0 to 1, flat at both ends: 0.25 gives about 0.16, 0.5 gives 0.5.
float Ease(float t) { return t * t * (3.0f - 2.0f * t); }

// Rises from 0 to 1 and back over a motion's course.
float Arch(float progress) { return std::sin(std::numbers::pi_v<float> * progress); }

}  // namespace

void WeaponViewModel::Awake() {
  hipPose = transform().localPosition;
  hipRotation = transform().localRotation;
  if (muzzleFlash) {
    flashSize = muzzleFlash->transform.localScale;
    muzzleFlash->SetActive(false);
  }
}

// An idle or zero-length motion counts as finished (1), where both the draw offset and Arch come
// to nothing; this also avoids a division by zero.
float WeaponViewModel::Progress(double start, float seconds) {
  if (start < 0.0 || !(seconds > 0.0f)) return 1.0f;
  return std::clamp(static_cast<float>((engine::Time::timeAsDouble() - start) / seconds), 0.0f, 1.0f);
}

// Drawing cancels a reload or swing left from before, so neither resumes in the new pose.
void WeaponViewModel::BeginDraw(float seconds) {
  drawStart = engine::Time::timeAsDouble();
  drawSeconds = seconds;
  reloadStart = swingStart = -1.0;
  recoil = 0.0f;
}

void WeaponViewModel::BeginReload(float seconds) {
  reloadStart = engine::Time::timeAsDouble();
  reloadSeconds = seconds;
}

void WeaponViewModel::EndReload() {
  // A reload broken off mid-way settles back quickly rather than jump.
  settling = std::max(settling, Arch(Progress(reloadStart, reloadSeconds)));
  // Cleared only after the dip has been read above; from here Pose sees just the settling part. A
  // 2 s reload stopped at 0.5 s hands over a dip of about 0.71.
  reloadStart = -1.0;
}

void WeaponViewModel::BeginSwing(float seconds) {
  swingStart = engine::Time::timeAsDouble();
  swingSeconds = seconds;
}

void WeaponViewModel::Kick(float strength) {
  // Quick shots add up, but the cap keeps the model from being pushed ever further back.
  recoil = std::min(1.5f, recoil + strength);
  flashUntil = engine::Time::timeAsDouble() + flashTime;
  flashRoll = engine::Random::Range(0.0f, 360.0f);
  flashScale = engine::Random::Range(0.8f, 1.2f);
  // The glow of the flash, where the muzzle is now; none from a model put away for the scope,
  // where it would hang as a blot in the lens.
  const engine::GameObject* flash = muzzleFlash.Get();
  if (flash && gameObject().activeInHierarchy()) {
    Particles::Emit(Particles::Kind::Flash, flash->transform.position(), flash->transform.forward(), 1, flashGlow);
  }
}

void WeaponViewModel::Pose(float deltaTime, float aim, float move, Vector2 turn) {
  // Sway and bob shrink to a fifth with the sights fully up.
  const float steady = 1.0f - 0.8f * Ease(aim);
  // The cap at 1 stops a long frame from overshooting past zero; the other decays below do the
  // same.
  recoil -= recoil * std::min(1.0f, recoverRate * deltaTime);

  // The model lags behind the view's turns and catches up.
  if (deltaTime > 0.0f) {
    const Vector2 lag = glm::clamp(-turn * swayAmount, Vector2(-swayLimit), Vector2(swayLimit));
    sway += (lag - sway) * std::min(1.0f, 10.0f * deltaTime);
  }
  // Wrapped to one turn so the phase keeps its precision. It stands still when move is 0, while
  // stride fades the bob out.
  bobPhase = std::fmod(bobPhase + deltaTime * bobRate * 2.0f * std::numbers::pi_v<float> * move,
                       2.0f * std::numbers::pi_v<float>);
  stride += (move - stride) * std::min(1.0f, 8.0f * deltaTime);

  Vector3 position = hipPose + (aimPosition - hipPose) * Ease(aim);
  Vector3 euler(0.0f);  // pitch (positive tips the muzzle down), yaw, roll
  position += Vector3(sway.x, sway.y, 0.0f) * steady;
  // The absolute cosine gives two dips per sideways cycle, each lowest as the model crosses the
  // middle.
  position += Vector3(std::sin(bobPhase) * bobAmount, -std::abs(std::cos(bobPhase)) * bobAmount * 0.7f, 0.0f) *
              (stride * steady);
  euler.z += sway.x * 150.0f * steady;

  position.z -= kickBack * recoil;
  position.y += kickBack * 0.25f * recoil;
  euler.x -= kickPitch * recoil;

  const float lowered = 1.0f - Ease(Progress(drawStart, drawSeconds));
  position.y -= 0.25f * lowered;
  euler.x += 50.0f * lowered;

  settling -= settling * std::min(1.0f, 12.0f * deltaTime);
  // The larger of the two, not their sum, so a reload begun while the last one settles does not
  // dip twice.
  const float reload = std::max(settling, Arch(Progress(reloadStart, reloadSeconds)));
  position.y -= reloadDip * reload;
  euler.x += 18.0f * reload;
  euler.z += reloadTilt * reload;

  const float swing = Arch(Progress(swingStart, swingSeconds));
  position.z += 0.2f * swing;
  position.x -= 0.06f * swing;
  euler.x += 25.0f * swing;
  euler.y -= 20.0f * swing;

  transform().localPosition = position;
  // With the sights up the model points straight down the view.
  const engine::Quaternion held = glm::slerp(hipRotation, engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Ease(aim));
  // Offsets are applied inside the held rotation, so they tilt the model about its own axes.
  transform().localRotation = held * engine::EulerDegrees(euler);

  if (engine::GameObject* flash = muzzleFlash.Get()) {
    const bool shown = engine::Time::timeAsDouble() < flashUntil;
    if (flash->activeSelf() != shown) flash->SetActive(shown);
    if (shown) {
      flash->transform.localRotation = engine::EulerDegrees(Vector3(0.0f, 0.0f, flashRoll));
      // Scaled from the size stored in Awake, so the random factor does not compound from shot to
      // shot.
      flash->transform.localScale = flashSize * flashScale;
    }
  }
}

}  // namespace fps
