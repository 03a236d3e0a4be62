/*
 * Adds the input record's look values to the angles rotationX and rotationY, folds in recoil,
 * clamps them and derives the rotations and the yaw change. In first person it then takes the yaw
 * from the transform, adds the look pad to both angles and writes them back; the next Update
 * starts from these angles.
 */
#include "game/controls/SmoothMouseLook.h"

#include <algorithm>
#include <cmath>

#include "game/controls/InputControl.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/fps/CameraControl.h"
#include "platform/touch/OnScreenControls.h"

SmoothMouseLook* SmoothMouseLook::instance = nullptr;

namespace {

const engine::Registration<SmoothMouseLook> registration(
    "SmoothMouseLook", [](engine::TypeBuilder<SmoothMouseLook>& type) {
      type.Inherit<fps::LookState>()
          .Field("sensitivity", &SmoothMouseLook::sensitivity)
          .Field("minimumX", &SmoothMouseLook::minimumX)
          .Field("maximumX", &SmoothMouseLook::maximumX)
          .Field("minimumY", &SmoothMouseLook::minimumY)
          .Field("maximumY", &SmoothMouseLook::maximumY)
          .Field("XSensitivity", &SmoothMouseLook::XSensitivity)
          .Field("YSensitivity", &SmoothMouseLook::YSensitivity)
          .Check([](const SmoothMouseLook& look, engine::CheckReport& report) {
            // ClampAngle hands these limits to std::clamp, whose behaviour is undefined when the
            // lower one is above the upper.
            if (look.minimumX > look.maximumX) report.Problem("minimumX", "is above maximumX");
            if (look.minimumY > look.maximumY) report.Problem("minimumY", "is above maximumY");
          });
    });

// The signed shortest turn from `from` to `to`, in degrees within [−180, 180].
float DeltaAngle(float from, float to) {
  // From 350 to 10 the remainder is -340, which becomes 20; from 10 to 350 it is 340, which
  // becomes -20. A half turn comes out as 180, not -180.
  float delta = std::fmod(to - from, 360.0f);
  if (delta < 0.0f) delta += 360.0f;
  return delta > 180.0f ? delta - 360.0f : delta;
}

}  // namespace

float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
  return std::clamp(std::fmod(angle, 360.0f), min, max);
}

void SmoothMouseLook::Awake() { instance = this; }

void SmoothMouseLook::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SmoothMouseLook::Start() {
  for (engine::GameObject* camera : engine::World::current().FindGameObjectsWithTag("MainCamera")) {
    if (const auto* control = camera->GetComponent<fps::CameraControl>()) {
      playerObj = control->playerObj;
      break;
    }
  }
  // With no player object or no input component on it the handle stays empty, and Update takes
  // both look values as 0.
  InputComponent = playerObj ? playerObj->GetComponent<InputControl>() : nullptr;
  myTransform = &transform();
  sensitivityAmt = sensitivity;
}

void SmoothMouseLook::Update() {
  const float scale = engine::Time::timeScale();
  if (scale <= 0.0f || engine::Time::smoothDeltaTime() <= 0.0f) return;
  const float lookX = InputComponent ? InputComponent->lookX : 0.0f;
  const float lookY = InputComponent ? InputComponent->lookY : 0.0f;
  const float before = rotationX;
  if (!dzAiming) rotationX += lookX * sensitivityAmt * scale;
  FoldRecoil(lookX, lookY, scale);
  rotationX = ClampAngle(rotationX, minimumX, maximumX);
  // The limits shift by the pending recoil so that the sum with it stays in range: with recoilY at
  // 5 and a maximum of 85, rotationY stops at 80.
  rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
  inputY = rotationY + recoilY;
  xQuaternion = glm::angleAxis(glm::radians(rotationX + recoilX), engine::Vector3(0.0f, 1.0f, 0.0f));
  yQuaternion = glm::angleAxis(glm::radians(rotationY + recoilY), engine::Vector3(-1.0f, 0.0f, 0.0f));
  // Measured after the fold and the clamp, so folded recoil counts as turning and what the limit
  // cut off does not.
  horizontalDelta = DeltaAngle(before, rotationX);
  if (thirdPerson) return;
  const touch::OnScreenControls& screen = touch::OnScreenControls::current();
  // Replaces the yaw summed above, so lookX reaches the look state but not the transform, whereas
  // rotationY keeps its share of lookY.
  rotationX = myTransform->localEulerAngles().y + screen.GetAxis("Mouse X") * XSensitivity;
  rotationY = rotationY + screen.GetAxis("Mouse Y") * YSensitivity;
  myTransform->SetLocalEulerAngles(engine::Vector3(-rotationY, rotationX, 0.0f));
}

// Pending recoil goes into the angles once there is room for it below the upper limit.
void SmoothMouseLook::FoldRecoil(float lookX, float lookY, float scale) {
  if (maximumY - lookY * sensitivityAmt * scale < recoilY) {
    // Moving the recoil across keeps rotationY + recoilY, which inputY and the pitch rotation use,
    // unchanged.
    rotationY += recoilY;
    recoilY = 0.0f;
  }
  if (maximumX - lookX * sensitivityAmt * scale < recoilX) {
    rotationX += recoilX;
    recoilX = 0.0f;
  }
}
