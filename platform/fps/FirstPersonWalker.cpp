/*
 * Walks an upright body over the ground and turns its view, once a frame. Update applies the look
 * input first, so that the step follows the new heading, then clamps the target to the bounds and
 * sends the motion through Walk for collisions and Grounded for height before it writes the
 * position. Blocked and Grounded query the same solidLayers and use Own to ignore the walker's own
 * colliders. Awake has to run before Update, because the stepping code divides by the radius it
 * repairs. The stored yaw and pitch are the master copy: Turn overwrites whatever rotation the
 * transforms hold.
 */
#include "platform/fps/FirstPersonWalker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/touch/OnScreenControls.h"

namespace fps {
namespace {

using engine::Vector2;
using engine::Vector3;

const engine::Registration<FirstPersonWalker> registration(
    "FirstPersonWalker", [](engine::TypeBuilder<FirstPersonWalker>& type) {
      type.Field("moveSpeed", &FirstPersonWalker::moveSpeed)
          .Field("lookSpeed", &FirstPersonWalker::lookSpeed)
          .Field("cameraPivot", &FirstPersonWalker::cameraPivot)
          .Field("radius", &FirstPersonWalker::radius)
          .Field("height", &FirstPersonWalker::height)
          .Field("stepHeight", &FirstPersonWalker::stepHeight)
          .Field("solidLayers", &FirstPersonWalker::solidLayers)
          .Field("boundsMin", &FirstPersonWalker::boundsMin)
          .Field("boundsMax", &FirstPersonWalker::boundsMax);
    });

// An angle as the turn it stands for, in (-180, 180].
float Signed(float degrees) {
  // fmod keeps the sign of its input, so one shift by 360 is enough: 350 gives -10, -270 gives 90
  // and -180 gives 180.
  const float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped > 180.0f) return wrapped - 360.0f;
  if (wrapped <= -180.0f) return wrapped + 360.0f;
  return wrapped;
}

float Held(const engine::Input& input, const char* button) { return input.GetButton(button) ? 1.0f : 0.0f; }

}  // namespace

void FirstPersonWalker::Awake() {
  const std::string where = "FirstPersonWalker on \"" + gameObject().Path() + "\": ";
  const auto replace = [&](float& field, const char* name, bool usable, const char* rule, float fallback) {
    if (usable) return;
    engine::Log(where + name + " " + std::to_string(field) + " " + rule + "; using " + std::to_string(fallback));
    field = fallback;
  };
  replace(moveSpeed, "moveSpeed", moveSpeed >= 0.0f && std::isfinite(moveSpeed), "must be 0 or more", 5.0f);
  replace(lookSpeed, "lookSpeed", std::isfinite(lookSpeed), "must be a number", 2.5f);
  replace(radius, "radius", radius > 0.0f && std::isfinite(radius), "must be above 0", 0.4f);
  replace(stepHeight, "stepHeight", stepHeight >= 0.0f && std::isfinite(stepHeight), "must be 0 or more", 0.4f);
  // Comes after radius and stepHeight, since the repaired values enter the limit. With both at 0.4
  // the least height is 1.2, where the lowest and highest balls of Blocked coincide. A NaN height
  // fails the comparison and is replaced too.
  replace(height, "height", height >= stepHeight + 2.0f * radius, "leaves no room for the body above stepHeight",
          stepHeight + 2.0f * radius);
  for (int axis = 0; axis < 2; ++axis) {
    // std::clamp in Update is undefined when its low bound lies above its high one.
    if (boundsMin[axis] > boundsMax[axis]) {
      engine::Log(where + "boundsMin lies beyond boundsMax on " + (axis == 0 ? "X" : "Z") + "; swapping them");
      std::swap(boundsMin[axis], boundsMax[axis]);
    }
  }
  if (!cameraPivot) engine::Log(where + "no cameraPivot; looking up and down turns nothing");

  yawDegrees = Signed(transform().localEulerAngles().y);
  if (cameraPivot) {
    // Without Signed, a tilt given as 350 would clamp to 80 instead of meaning -10.
    pitchDegrees = std::clamp(Signed(cameraPivot->transform.localEulerAngles().x), -pitchLimit, pitchLimit);
  }
  // A turn by nothing writes the angles back, so the clamped tilt shows at once and any other
  // rotation on body or pivot is cleared.
  Turn(0.0f, 0.0f);
}

void FirstPersonWalker::Update() {
  // A paused game (time scale 0) holds the view as well as the feet.
  const float deltaTime = engine::Time::deltaTime();
  if (!(deltaTime > 0.0f)) return;
  const touch::OnScreenControls& controls = touch::OnScreenControls::current();
  const engine::Input& input = engine::Input::current();

  // Look input is not scaled by deltaTime, and it is applied before the stick is tested so the
  // view also turns while standing.
  Turn(controls.GetAxis("Mouse X") + input.GetAxisRaw("Mouse X"),
       controls.GetAxis("Mouse Y") + input.GetAxisRaw("Mouse Y"));

  Vector2 stick(controls.GetAxis("Horizontal") + Held(input, "Right") - Held(input, "Left"),
                controls.GetAxis("Vertical") + Held(input, "Forward") - Held(input, "Back"));
  // Touch and keys add up. Forward with Right gives (1, 1), cut to about 0.71 each so a diagonal
  // is no faster; a shorter deflection keeps its slower pace.
  if (glm::length(stick) > 1.0f) stick = glm::normalize(stick);
  if (stick == Vector2(0.0f)) return;

  const Vector3 from = transform().position();
  const Vector3 motion = (transform().forward() * stick.y + transform().right() * stick.x) * (moveSpeed * deltaTime);
  Vector3 target = from + Vector3(motion.x, 0.0f, motion.z);
  // The bounds are (x, z) pairs, so their y limits world Z.
  target.x = std::clamp(target.x, boundsMin.x, boundsMax.x);
  target.z = std::clamp(target.z, boundsMin.y, boundsMax.y);
  transform().SetPosition(Grounded(Walk(from, target - from)));
}

void FirstPersonWalker::Turn(float lookX, float lookY) {
  yawDegrees = Signed(yawDegrees + lookX * lookSpeed);
  // Looking up (positive Y) tilts the view's forward upwards, a negative turn about X.
  pitchDegrees = std::clamp(pitchDegrees - lookY * lookSpeed, -pitchLimit, pitchLimit);
  // The body takes only the yaw and the pivot only the tilt, so looking up or down does not
  // shorten the forward step.
  transform().SetLocalEulerAngles(Vector3(0.0f, yawDegrees, 0.0f));
  if (cameraPivot) cameraPivot->transform.SetLocalEulerAngles(Vector3(pitchDegrees, 0.0f, 0.0f));
}

Vector3 FirstPersonWalker::Walk(Vector3 from, const Vector3& motion) const {
  const float distance = glm::length(motion);
  // Motion can be zero when the bounds cancel it; that would give 0 steps and a division by zero.
  if (!(distance > 0.0f)) return from;
  // A body placed overlapping something walks out of it freely rather than stick there.
  if (Blocked(from)) return from + motion;
  // Steps of half the radius cannot pass through anything, however thin.
  const int steps = static_cast<int>(std::ceil(distance / (radius * 0.5f)));
  // With radius 0.4, a motion of 0.5 is cut into 3 steps of about 0.17.
  const Vector3 step = motion / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    // Against something, the body slides along it on whichever axis is still free.
    bool moved = false;
    for (const Vector3& tried : {step, Vector3(step.x, 0.0f, 0.0f), Vector3(0.0f, 0.0f, step.z)}) {
      // A zero piece would be found free and count as progress although the body stands still.
      if (tried == Vector3(0.0f) || Blocked(from + tried)) continue;
      from += tried;
      moved = true;
      break;
    }
    // The remaining steps are identical and would start from the same place, so they would be
    // blocked as well.
    if (!moved) break;
  }
  return from;
}

bool FirstPersonWalker::Blocked(const Vector3& feet) const {
  // Balls up the column, no further apart than the radius, from the step height to the head.
  const float lowest = stepHeight + radius;
  const float highest = height - radius;
  // With the default sizes the centres run from 0.8 to 1.4, which makes 2 gaps and balls at 0.8,
  // 1.1 and 1.4. At least 1 gap avoids dividing by zero when both ends meet.
  const int gaps = std::max(1, static_cast<int>(std::ceil((highest - lowest) / radius)));
  const auto layers = static_cast<std::uint32_t>(solidLayers);
  for (int i = 0; i <= gaps; ++i) {
    const float y = lowest + (highest - lowest) * static_cast<float>(i) / static_cast<float>(gaps);
    for (const engine::Collider* collider : physics::Physics::OverlapSphere(feet + Vector3(0.0f, y, 0.0f), radius, layers)) {
      if (!Own(collider->gameObject())) return true;
    }
  }
  return false;
}

Vector3 FirstPersonWalker::Grounded(const Vector3& feet) const {
  // Starting at stepHeight lets the ray find ground that is higher than the feet, which is how the
  // body climbs a step.
  const Vector3 origin = feet + Vector3(0.0f, stepHeight, 0.0f);
  const auto layers = static_cast<std::uint32_t>(solidLayers);
  for (const physics::RaycastHit& hit : physics::Physics::RaycastAll(origin, Vector3(0.0f, -1.0f, 0.0f),
                                                                     physics::longestRay, layers)) {
    // The first hit outside the walker sets the height, which relies on the hits coming nearest
    // first.
    if (!Own(*hit.gameObject)) return Vector3(feet.x, hit.point.y, feet.z);
  }
  return feet;
}

bool FirstPersonWalker::Own(const engine::GameObject& object) const {
  // Climbing the parents makes colliders on children count as the walker's own.
  for (const engine::GameObject* o = &object; o; o = o->parent()) {
    if (o == &gameObject()) return true;
  }
  return false;
}

}  // namespace fps
