/*
 * Moves an object along a route through its waypoints and fires events as it passes them. Update
 * re-reads the waypoints, so a moving one bends the route; then Advance spends the frame's metres
 * along it, FirePassed calls the events on the stretch covered, and Place sets position and
 * heading. The place on the route is one number, distance, and the sign of direction says which
 * way it runs. An event can pause or stop the follower in the middle of a step, so the flags are
 * tested again afterwards.
 */
#include "platform/path/PathFollower.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

// A waypoint event in a scene file: {"waypoint": index, "call": {"target", "method", "argument"}}.
template <>
struct FieldCodec<path::PathFollower::WaypointEvent> {
  static void Read(path::PathFollower::WaypointEvent& field, const Json& json, LoadContext& context) {
    if (!json.is_object() || !json.contains("waypoint") || !json.contains("call")) {
      ThrowExpected("a waypoint event {\"waypoint\": index, \"call\": binding}", json);
    }
    for (const auto& [key, value] : json.items()) {
      // Refused rather than ignored, so a misspelt key is noticed when the scene is read.
      if (key != "waypoint" && key != "call") throw FieldError("unknown waypoint event key \"" + key + "\"");
    }
    FieldCodec<int>::Read(field.waypoint, json["waypoint"], context);
    FieldCodec<Binding>::Read(field.call, json["call"], context);
  }
  static Json Write(const path::PathFollower::WaypointEvent& field, SaveContext& context) {
    return Json{{"waypoint", field.waypoint}, {"call", FieldCodec<Binding>::Write(field.call, context)}};
  }
};

}  // namespace engine

namespace path {
namespace {

using engine::Vector3;

const engine::Registration<PathFollower> registration("PathFollower", [](engine::TypeBuilder<PathFollower>& type) {
  type.Field("waypoints", &PathFollower::waypoints)
      .Field("speed", &PathFollower::speed)
      .Field("closed", &PathFollower::closed)
      .Field("loop", &PathFollower::loop)
      .Field("startWaypoint", &PathFollower::startWaypoint)
      .Field("faceRoute", &PathFollower::faceRoute)
      .Field("turnSpeed", &PathFollower::turnSpeed)
      .Field("events", &PathFollower::events)
      .Method("Pause", &PathFollower::Pause)
      .Method("Resume", &PathFollower::Resume)
      .Method("Stop", &PathFollower::Stop)
      .Method("ChangeSpeed", &PathFollower::ChangeSpeed)
      .Check([](const PathFollower& follower, engine::CheckReport& report) {
        const int count = static_cast<int>(follower.waypoints.size());
        if (count < 2)
          report.Problem("waypoints", "a route needs at least two waypoints, it has " + std::to_string(count));
        for (int i = 0; i < count; ++i) {
          if (!follower.waypoints[static_cast<size_t>(i)]) {
            report.Problem("waypoints", "entry " + std::to_string(i) + " names no object");
          }
        }
        if (!(follower.speed >= 0.0f && std::isfinite(follower.speed))) {
          report.Problem("speed", std::to_string(follower.speed) + " must be 0 or more");
        }
        if (!(follower.turnSpeed >= 0.0f && std::isfinite(follower.turnSpeed))) {
          report.Problem("turnSpeed", std::to_string(follower.turnSpeed) + " must be 0 or more");
        }
        // With no waypoints, 0 still passes, so an empty route is reported under waypoints and not
        // here as well.
        if (follower.startWaypoint < 0 || follower.startWaypoint >= std::max(count, 1)) {
          report.Problem("startWaypoint", std::to_string(follower.startWaypoint) + " is not a waypoint of the " +
                                              std::to_string(count) + " on the route");
        }
        for (size_t i = 0; i < follower.events.size(); ++i) {
          const int waypoint = follower.events[i].waypoint;
          if (waypoint < 0 || waypoint >= count) {
            report.Problem("events", "entry " + std::to_string(i) + ": waypoint " + std::to_string(waypoint) +
                                         " is not on the route of " + std::to_string(count));
          }
        }
      });
});


}  // namespace

PathFollower* PathFollower::Find(const engine::GameObject& hit) { return hit.GetComponentInParent<PathFollower>(); }

// A negative time holds until Resume. The Animator is told here because Update returns early while
// paused.
void PathFollower::Pause(float seconds) {
  pausedFlag = true;
  pauseLeft = seconds;
  ShowSpeed(0.0f);
}

// Lifts a pause but not a Stop; the next Update that moves shows the speed again.
void PathFollower::Resume() { pausedFlag = false; }

void PathFollower::Stop() {
  stoppedFlag = true;
  ShowSpeed(0.0f);
}

void PathFollower::ChangeSpeed(float metresPerSecond) {
  // NaN and infinity become 0, as a negative speed does.
  speed = std::isfinite(metresPerSecond) ? std::max(0.0f, metresPerSecond) : 0.0f;
}

bool PathFollower::ReadRoute() {
  bool changed = points.size() != waypoints.size();
  points.resize(waypoints.size());
  for (size_t i = 0; i < waypoints.size(); ++i) {
    // A waypoint destroyed since keeps the place it had.
    if (!waypoints[i]) continue;
    const Vector3 at = waypoints[i]->transform.position();
    if (at != points[i]) changed = true;
    points[i] = at;
  }
  if (changed) route.Set(points, closed);
  // Waypoints that all lie in one place give a length of 0, which is no route either.
  return points.size() >= 2 && route.length() > 0.0f;
}

void PathFollower::Start() {
  animator = gameObject().GetComponentInChildren<engine::Animator>();
  if (!ReadRoute()) {
    engine::Log("PathFollower on \"" + gameObject().Path() + "\": its waypoints make no route to walk");
    return;
  }
  distance = route.DistanceAt(std::clamp(startWaypoint, 0, route.pointCount() - 1));
  // A full turn's budget, so the object faces the route at once instead of turning into it.
  Place(360.0f);
}

void PathFollower::FirePassed(float from, float to) {
  // Passed going forward: (from, to]; going back: [to, from).
  const float low = std::min(from, to), high = std::max(from, to);
  for (const WaypointEvent& event : events) {
    if (event.waypoint < 0 || event.waypoint >= route.pointCount()) continue;
    // A closed route passes its first waypoint at the end of each lap.
    const float at = (closed && event.waypoint == 0) ? route.length() : route.DistanceAt(event.waypoint);
    // The end left behind is excluded and the one reached is included, so turning back at 10 fires
    // a waypoint there once: 8 to 10 includes it, 10 to 7 does not.
    const bool passed = to > from ? (at > low && at <= high) : (at >= low && at < high);
    if (passed) event.call.Invoke();
  }
}

// Uses up the step leg by leg, since one frame may reach an end and go on. On a looping route of
// 10 m, from 9 with a step of 3, the first leg takes 1; the other 2 lead to 8 on an open route,
// which turns back, and to 2 on a closed one, which starts over at 0.
void PathFollower::Advance(float step) {
  const float total = route.length();
  while (step > 0.0f && !finishedFlag && !stoppedFlag && !pausedFlag) {
    const float room = direction > 0 ? total - distance : distance;
    const float moved = std::min(step, room);
    const float from = distance;
    distance += direction * moved;
    step -= moved;
    FirePassed(from, distance);
    if (moved < room) break;
    // At an end of the route.
    if (!loop) {
      // Set after the events, so the last waypoint's has run.
      finishedFlag = true;
    } else if (closed) {
      distance = 0.0f;
    } else {
      direction = -direction;
    }
  }
}

void PathFollower::Place(float turnBudget) {
  transform().SetPosition(route.Position(distance));
  if (!faceRoute) return;
  // direction turns the heading round on the way back, so the object faces where it goes.
  const Vector3 heading = route.Direction(distance) * static_cast<float>(direction);
  const float yaw = engine::YawTowards(transform().eulerAngles().y, heading, turnBudget);
  transform().SetRotation(engine::EulerDegrees(Vector3(0.0f, yaw, 0.0f)));
}

void PathFollower::ShowSpeed(float metresPerSecond) {
  if (animator) animator->SetFloat("Speed", metresPerSecond);
}

void PathFollower::OnDisable() { ShowSpeed(0.0f); }

void PathFollower::Update() {
  const float deltaTime = engine::Time::deltaTime();
  if (stoppedFlag || finishedFlag || !(deltaTime > 0.0f)) return;
  if (pausedFlag) {
    if (pauseLeft < 0.0f) return;
    // Pause(0.5) with frames of 0.2 s leaves 0.3, 0.1 and then -0.1: the third Update moves again,
    // with its full deltaTime.
    pauseLeft -= deltaTime;
    if (pauseLeft > 0.0f) return;
    pausedFlag = false;
  }
  if (!ReadRoute()) return;
  Advance(speed * deltaTime);
  Place(turnSpeed * deltaTime);
  // Advance may have finished the route or fired an event that paused it, and the Animator must
  // then be left at 0.
  ShowSpeed(finishedFlag || stoppedFlag || pausedFlag ? 0.0f : speed);
}

}  // namespace path
