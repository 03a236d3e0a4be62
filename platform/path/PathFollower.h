#pragma once
#include <vector>

#include "platform/engine/Binding.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/path/Spline.h"

namespace engine {
class Animator;
}

namespace path {

// Moves its object along a smooth spline through waypoint objects, facing along the route, at
// `speed` metres a second of game time (a paused game holds it still). A closed route runs on
// from the last waypoint back to the first. At the end of the route:
//   closed, loop: round again for ever      open, loop: back along the route, and so on
//   closed, once: stops back at the start   open, once: stops at the last waypoint
// Scenes bind waypoint events ({waypoint, call: {target, method, argument}}) that fire once
// each time the follower passes that waypoint, the start of the walk not counted. While it
// walks it sets the "Speed" parameter of an animator on its object or below (0 when it holds).
// Disabled, it holds where it is; enabled again, it walks on. Found from a hit collider on its
// own object or a parent (Find).
class PathFollower : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> waypoints;
  float speed = 1.5f;
  bool closed = false;
  bool loop = false;
  // The waypoint the walk starts at; the object is put there when the component starts.
  int startWaypoint = 0;
  bool faceRoute = true;
  // Degrees a second the object turns to face along the route.
  float turnSpeed = 360.0f;
  // One entry per waypoint event: the waypoint's index and what it calls.
  struct WaypointEvent {
    int waypoint = 0;
    engine::Binding call;
  };
  std::vector<WaypointEvent> events;

  // The follower on the object of a hit collider or on one of its parents, or null.
  static PathFollower* Find(const engine::GameObject& hit);

  // Holds still for `seconds` of game time, or until Resume when `seconds` is below 0.
  void Pause(float seconds = -1.0f);
  void Resume();
  // Ends the walk where it is; Resume does not restart it.
  void Stop();
  // A negative speed counts as 0.
  void ChangeSpeed(float metresPerSecond);
  bool paused() const { return pausedFlag; }
  bool stopped() const { return stoppedFlag; }
  // A route walked once has reached its end.
  bool finished() const { return finishedFlag; }
  // Metres from the start waypoint along the route, and the route's length.
  float distanceAlong() const { return distance; }
  float routeLength() const { return route.length(); }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  // Re-reads the waypoints' positions; true when the route can be walked.
  bool ReadRoute();
  // Moves `step` metres on, firing the events of the waypoints passed.
  void Advance(float step);
  void FirePassed(float from, float to);
  void Place(float turnBudget);
  void ShowSpeed(float metresPerSecond);

  Spline route;
  std::vector<engine::Vector3> points;
  engine::Animator* animator = nullptr;
  float distance = 0.0f;
  // +1 along the route, -1 back along an open looped one.
  int direction = 1;
  float pauseLeft = 0.0f;
  bool pausedFlag = false;
  bool stoppedFlag = false;
  bool finishedFlag = false;
};

}  // namespace path
