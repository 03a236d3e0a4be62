/*
 * Turns look input into yaw and pitch and works weapon kicks into them. Start takes the angles
 * from the pivot's rotation, so the scene's starting direction is kept. Update then adds input,
 * moves a share of the pending recoil into the angles, limits them and fills the LookState
 * outputs. After Start the angles are what counts: the local rotation is rebuilt from them and not
 * read back.
 */
#include "platform/fps/FrameworkLook.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/fps/InputRecord.h"
#include "platform/fps/PlayerVitals.h"

namespace fps {
namespace {

const engine::Registration<FrameworkLook> registration("FrameworkLook", [](engine::TypeBuilder<FrameworkLook>& type) {
  type.Inherit<LookState>()
      .Field("sensitivity", &FrameworkLook::sensitivity)
      .Field("minimumY", &FrameworkLook::minimumY)
      .Field("maximumY", &FrameworkLook::maximumY)
      .Check([](const FrameworkLook& look, engine::CheckReport& report) {
        if (!std::isfinite(look.sensitivity)) report.Problem("sensitivity", "must be a number");
        if (!(look.minimumY >= -90.0f && look.minimumY <= look.maximumY && look.maximumY <= 90.0f)) {
          report.Problem("maximumY", "the pitch limits must lie from -90 to 90 degrees, minimumY first");
        }
      });
});

// How fast pending kicks fold into the angles, per second.
constexpr float foldRate = 30.0f;

// The same angle from -180 up to, not including, 180. 270 becomes 450 mod 360 - 180 = -90; fmod
// keeps the sign, so -190 leaves -10 and needs the extra 360 to end at 170.
float Wrapped(float degrees) {
  const float turned = std::fmod(degrees + 180.0f, 360.0f);
  return (turned < 0.0f ? turned + 360.0f : turned) - 180.0f;
}

}  // namespace

void FrameworkLook::Start() {
  input = gameObject().GetComponentInParent<InputRecord>();
  vitals = gameObject().GetComponentInParent<PlayerVitals>();
  const engine::Vector3 euler = transform().localEulerAngles();
  rotationX = Wrapped(euler.y);
  rotationY = -Wrapped(euler.x);
}

void FrameworkLook::Update() {
  const float dt = engine::Time::deltaTime();
  if (!(engine::Time::timeScale() > 0.0f) || !(dt > 0.0f)) return;
  const float before = rotationX;
  if (input && !(vitals && vitals->dead())) {
    if (!dzAiming) rotationX += input->lookX * sensitivity;
    rotationY += input->lookY * sensitivity;
  }
  // An exponential share folds equally fast at any frame rate; a frame of 1/60 s takes 1 - e^-0.5,
  // about 39 percent.
  const float fold = 1.0f - std::exp(-foldRate * dt);
  const float kickX = recoilX * fold, kickY = recoilY * fold;
  recoilX -= kickX;
  recoilY -= kickY;
  rotationX += kickX;
  rotationY += kickY;

  rotationX = Wrapped(rotationX);
  // The limits hold for angle plus pending kick: with maximumY 85 and 3 degrees pending, rotationY
  // stops at 82.
  rotationY = std::clamp(rotationY, minimumY - recoilY, maximumY - recoilY);
  inputY = rotationY + recoilY;
  horizontalDelta = Wrapped(rotationX - before);
  xQuaternion = glm::angleAxis(glm::radians(rotationX + recoilX), engine::Vector3(0.0f, 1.0f, 0.0f));
  yQuaternion = glm::angleAxis(glm::radians(rotationY + recoilY), engine::Vector3(-1.0f, 0.0f, 0.0f));
  if (!thirdPerson) {
    transform().localRotation = glm::angleAxis(glm::radians(rotationX), engine::Vector3(0.0f, 1.0f, 0.0f)) *
                                glm::angleAxis(glm::radians(rotationY), engine::Vector3(-1.0f, 0.0f, 0.0f));
  }
}

}  // namespace fps
