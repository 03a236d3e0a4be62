#include "app/AutoplayPilot.h"

#include <algorithm>
#include <cmath>

#include "app/AutoplayGeometry.h"
#include "app/ScreenTaps.h"
#include "game/controls/SmoothMouseLook.h"
#include "game/missions/EdgeClimbTriggerActivate.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/fps/LedgeClimb.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/touch/OnScreenControls.h"

namespace {

using engine::Vector3;

// The quickest turn of a swipe on the look pad, degrees per frame.
constexpr float quickestTurn = 12.0f;
// Looking round for something to do: degrees per frame.
constexpr float lookRoundTurn = 1.5f;
// A route corner this close (flat) is passed.
constexpr float cornerReach = 0.45f;
// The route is planned again this often (frames), or when the destination moves this far.
constexpr int replanFrames = 45;
constexpr float replanDistance = 1.0f;
// The feet keep this far from a blast zone's centre (its radius and the body's, with room).
constexpr float hazardClearance = 1.25f;
// Stuck: the feet moved less than this over this many frames of pushing the stick.
constexpr float stuckDistance = 0.4f;
constexpr int stuckFrames = 60;
constexpr int sidestepLength = 30;
// A thrown grenade falls at this many m/s², and leaves the hand this much of the view's up
// above the view's line (the framework's throw).
constexpr float gravity = 9.81f;
constexpr float throwLift = 0.35f;

Vector3 FlatDirection(const Vector3& v) {
  const Vector3 flat = Flat(v);
  const float length = glm::length(flat);
  return length > 1e-4f ? flat / length : Vector3(0.0f);
}

float YawOf(const Vector3& direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

float PitchOf(const Vector3& direction) {
  const float length = glm::length(direction);
  return length > 1e-4f ? glm::degrees(std::asin(std::clamp(direction.y / length, -1.0f, 1.0f))) : 0.0f;
}

// A first guess at the look pad's sensitivity (degrees of turn per unit of "Mouse X" and
// "Mouse Y"): what the level gave the game's look controller, else its default.
engine::Vector2 SensitivityGuess() {
  const SmoothMouseLook* look = SmoothMouseLook::instance;
  if (!look) return {0.3f, 0.3f};
  return {std::max(look->XSensitivity, 1e-3f), std::max(look->YSensitivity, 1e-3f)};
}

// Learns a sensitivity from what a push of the pad did: `turned` degrees for `pushed` units.
// Small turns say little (the view's bob and the guns' kick move it too), so only pushes meant to
// turn the view by a few degrees count, and one push moves the estimate by a factor of 2 at most.
float Learn(float sensitivity, float pushed, float turned) {
  if (std::abs(pushed * sensitivity) < 2.0f) return sensitivity;
  const float seen = std::clamp(turned / pushed, sensitivity * 0.5f, sensitivity * 2.0f);
  return sensitivity * 0.5f + seen * 0.5f;
}

}  // namespace

AutoplayPilot::AutoplayPilot(engine::Engine& engine, ScreenTaps& taps, unsigned seed)
    : engine(engine), taps(taps), random(seed) {}

std::optional<AutoplayPilot::View> AutoplayPilot::CurrentView() const {
  // The scene's main camera, looked up once: a search of the world is dear.
  if (!camera) camera = engine::Camera::Main(engine.world());
  if (!camera) return std::nullopt;
  const engine::Transform& view = camera->transform();
  return View{view.position(), view.forward(), view.right()};
}

void AutoplayPilot::AimAt(const Vector3& point) {
  const auto view = CurrentView();
  if (!view) return;
  const Vector3 towards = point - view->eye;
  const float turn = std::clamp(engine::DeltaAngle(YawOf(view->forward), YawOf(towards)), -quickestTurn, quickestTurn);
  const float tilt = std::clamp(PitchOf(towards) - PitchOf(view->forward), -quickestTurn, quickestTurn);
  Push(*view, turn, tilt);
}

void AutoplayPilot::LookAround() {
  const auto view = CurrentView();
  if (!view) return;
  // Level the view while turning, so that the ground's mines stay out of the crosshair.
  Push(*view, lookRoundTurn, std::clamp(-PitchOf(view->forward), -quickestTurn, quickestTurn));
}

void AutoplayPilot::Push(const View& view, float turn, float tilt) {
  // What the last push did tells how far this one has to go, as a player's hand gets used to
  // the pad.
  const float yaw = YawOf(view.forward);
  const float pitch = PitchOf(view.forward);
  if (!sensitivity) sensitivity = SensitivityGuess();
  if (lastView) {
    sensitivity->x = Learn(sensitivity->x, lastPush.x, engine::DeltaAngle(lastView->x, yaw));
    sensitivity->y = Learn(sensitivity->y, lastPush.y, pitch - lastView->y);
  }
  look = {turn / sensitivity->x, tilt / sensitivity->y};
  lastView = engine::Vector2(yaw, pitch);
  lastPush = look;
}

Vector3 AutoplayPilot::ThrowAimPoint(const Vector3& point, float speed) const {
  const auto view = CurrentView();
  if (!view) return point;
  const Vector3 across = Flat(point - view->eye);
  const float distance = std::max(glm::length(across), 1.0f);
  const float rise = point.y - view->eye.y;
  // The low arc's launch angle; beyond the throw's reach, the furthest one (45 degrees).
  const float v2 = speed * speed;
  const float discriminant = v2 * v2 - gravity * (gravity * distance * distance + 2.0f * rise * v2);
  const float launch = discriminant < 0.0f ? glm::radians(45.0f)
                                          : std::atan((v2 - std::sqrt(discriminant)) / (gravity * distance));
  const float pitch = launch - std::atan(throwLift);
  return view->eye + across / distance * 10.0f + Vector3(0.0f, 10.0f * std::tan(pitch), 0.0f);
}

float AutoplayPilot::AimError(const Vector3& point) const {
  const auto view = CurrentView();
  if (!view) return 180.0f;
  const Vector3 towards = point - view->eye;
  const float length = glm::length(towards);
  if (length < 1e-4f) return 0.0f;
  return glm::degrees(std::acos(std::clamp(glm::dot(towards / length, glm::normalize(view->forward)), -1.0f, 1.0f)));
}

void AutoplayPilot::Plan(const Vector3& feet, const Vector3& destination) {
  route.clear();
  plannedTo = destination;
  planned = true;
  framesSincePlan = 0;
  partialRoute = false;
  if (!home) home = feet;
  nav::NavMesh* mesh = nav::NavWorld::Get().mesh();
  const nav::PathResult result = mesh ? mesh->FindPath(feet, destination, route) : nav::PathResult::None;
  if (result == nav::PathResult::None) {
    route = {destination};  // no mesh under the feet: straight there
    return;
  }
  partialRoute = result == nav::PathResult::Partial;
  if (partialRoute && !route.empty()) {
    std::vector<Vector3> climb = ClimbRoute(*mesh, feet, destination, glm::length(route.back() - destination));
    if (!climb.empty()) {
      route = std::move(climb);
      partialRoute = false;
    } else if (std::vector<Vector3> back; mesh->FindPath(feet, *home, back) != nav::PathResult::Complete) {
      // Up on a ledge (a roof, a mesa) the mesh keeps apart from where the level began: to its
      // edge nearest the destination, and over (the body takes no harm from a fall).
      route.push_back(destination);
      partialRoute = false;
    }
  }
  if (!route.empty()) route.erase(route.begin());  // the start itself
  if (route.empty()) route = {destination};
}

std::vector<Vector3> AutoplayPilot::ClimbRoute(nav::NavMesh& mesh, const Vector3& feet, const Vector3& destination,
                                               float shortBy) const {
  // A leg of the way along the mesh, from `from` to `to`; false when the mesh does not get there.
  const auto leg = [&](const Vector3& from, const Vector3& to, std::vector<Vector3>& way) {
    std::vector<Vector3> corners;
    if (mesh.FindPath(from, to, corners) != nav::PathResult::Complete) return false;
    way.insert(way.end(), corners.begin() + (corners.empty() ? 0 : 1), corners.end());
    return true;
  };
  const auto onMesh = [&](const Vector3& point) { return mesh.NearestPoint(point, Vector3(2.0f, 2.5f, 2.0f)); };
  const std::vector<EdgeClimbTriggerActivate*> arms = engine.world().FindObjectsOfType<EdgeClimbTriggerActivate>();
  std::vector<Vector3> best;
  float bestMiss = shortBy - 1.0f;
  for (const fps::LedgeClimb* climb : engine.world().FindObjectsOfType<fps::LedgeClimb>()) {
    const engine::Collider* volume = climb->gameObject().GetComponent<engine::Collider>();
    if (!climb->top || !volume) continue;
    const physics::Bounds box = volume->bounds();
    const auto foot = onMesh(Vector3(box.center().x, box.min.y, box.center().z));
    if (!foot) continue;
    std::vector<Vector3> way;
    Vector3 from = feet;
    if (!volume->enabled()) {
      // Shut: through the volume that switches it on first.
      const auto arm = std::find_if(arms.begin(), arms.end(), [&](const EdgeClimbTriggerActivate* a) {
        return a->triggerToActivate.Get() == volume;
      });
      const engine::Collider* armVolume = arm == arms.end() ? nullptr : (*arm)->gameObject().GetComponent<engine::Collider>();
      const auto armPoint = armVolume ? onMesh(armVolume->bounds().center()) : std::nullopt;
      if (!armPoint || !leg(from, *armPoint, way)) continue;
      from = *armPoint;
    }
    if (!leg(from, *foot, way)) continue;
    const Vector3 top = climb->top->transform.position();
    way.push_back(top);
    std::vector<Vector3> beyond;
    if (mesh.FindPath(top, destination, beyond) == nav::PathResult::None || beyond.empty()) continue;
    const float miss = glm::length(beyond.back() - destination);
    if (miss >= bestMiss) continue;
    way.insert(way.end(), beyond.begin() + 1, beyond.end());
    best = std::move(way);
    bestMiss = miss;
  }
  return best;
}

bool AutoplayPilot::AtDeadEnd(const Vector3& feet, const Vector3& destination) const {
  return planned && partialRoute && glm::length(destination - plannedTo) <= replanDistance && route.size() <= 1 &&
         (route.empty() || FlatDistance(route.back(), feet) < 1.0f);
}

Vector3 AutoplayPilot::NextCorner(const Vector3& destination) const {
  return route.empty() ? destination : route.front();
}

Vector3 AutoplayPilot::AvoidHazards(const Vector3& feet, Vector3 direction,
                                    const std::vector<Vector3>& hazards) const {
  for (const Vector3& hazard : hazards) {
    const Vector3 offset = Flat(hazard - feet);
    const float distance = glm::length(offset);
    if (distance > hazardClearance + 2.0f) continue;
    const float ahead = glm::dot(offset, direction);
    if (distance < hazardClearance) {
      // Too near already: straight away from it, whatever the route says.
      direction = distance > 1e-3f ? -offset / distance : -direction;
      continue;
    }
    if (ahead <= 0.0f) continue;
    // Passing it: how near the straight line goes, and to which side to step round.
    const Vector3 across = offset - direction * ahead;
    const float miss = glm::length(across);
    if (miss >= hazardClearance) continue;
    const Vector3 side = miss > 1e-3f ? -across / miss : Vector3(direction.z, 0.0f, -direction.x);
    direction = FlatDirection(direction + side * (hazardClearance - miss) * 1.5f);
  }
  return direction;
}

void AutoplayPilot::WatchForStuck(const Vector3& feet, bool nearHazard) {
  if (++framesPushing < stuckFrames) return;
  if (FlatDistance(feet, lastCheckedFeet) < stuckDistance) {
    // Caught on something: jump (never by a mine: the landing is not steered), step aside for
    // a moment and plan afresh.
    if (!nearHazard) PushButton("Canvas/PlayerControls/hideControlsOnAim/JumpButton", 2);
    sidestep = std::uniform_int_distribution<int>(0, 1)(random) ? 1.0f : -1.0f;
    sidestepFrames = sidestepLength;
    planned = false;
  }
  framesPushing = 0;
  lastCheckedFeet = feet;
}

void AutoplayPilot::WalkTo(const Vector3& feet, const Vector3& destination, const std::vector<Vector3>& hazards) {
  if (!planned || ++framesSincePlan >= replanFrames || glm::length(destination - plannedTo) > replanDistance) {
    Plan(feet, destination);
  }
  while (route.size() > 1 && FlatDistance(route.front(), feet) < cornerReach) route.erase(route.begin());
  Vector3 direction = FlatDirection(route.front() - feet);
  if (glm::length(direction) < 0.5f) {
    StandStill();
    return;
  }
  const auto view = CurrentView();
  if (!view) return;
  const Vector3 right = FlatDirection(view->right);
  const Vector3 forward = glm::cross(right, Vector3(0.0f, 1.0f, 0.0f));
  if (sidestepFrames > 0) {
    --sidestepFrames;
    direction = FlatDirection(direction + Vector3(direction.z, 0.0f, -direction.x) * sidestep);
  }
  // The mines come last: nothing steers the feet into a blast zone.
  direction = AvoidHazards(feet, direction, hazards);
  stick = {glm::dot(direction, right), glm::dot(direction, forward)};
  const bool nearHazard = std::any_of(hazards.begin(), hazards.end(), [&](const Vector3& hazard) {
    return FlatDistance(hazard, feet) < hazardClearance + 2.0f;
  });
  WatchForStuck(feet, nearHazard);
}

void AutoplayPilot::StandStill() {
  stick = {0.0f, 0.0f};
  framesPushing = 0;
}

void AutoplayPilot::PushButton(const std::string& path, int frames) {
  const bool alreadyHeld = std::any_of(buttons.begin(), buttons.end(), [&](const HeldButton& b) { return b.path == path; });
  if (alreadyHeld || taps.Press(path)) return;  // held already, or not on screen now
  buttons.push_back({path, frames});
}

void AutoplayPilot::Apply() {
  touch::OnScreenControls& controls = touch::OnScreenControls::current();
  controls.HoldAxis("Horizontal", stick.x);
  controls.HoldAxis("Vertical", stick.y);
  controls.HoldAxis("Mouse X", look.x);
  controls.HoldAxis("Mouse Y", look.y);
  // A frame without a push of the pad teaches nothing about it.
  if (look == engine::Vector2(0.0f)) lastView.reset();
  stick = {0.0f, 0.0f};
  look = {0.0f, 0.0f};
  for (auto it = buttons.begin(); it != buttons.end();) {
    if (it->framesLeft-- > 0) {
      ++it;
      continue;
    }
    taps.Release(it->path);
    it = buttons.erase(it);
  }
}

void AutoplayPilot::Reset() {
  camera = nullptr;
  sensitivity.reset();
  lastView.reset();
  route.clear();
  planned = false;
  partialRoute = false;
  home.reset();
  buttons.clear();
  stick = look = {0.0f, 0.0f};
  sidestepFrames = 0;
  framesPushing = 0;
}
