#pragma once
#include <vector>

#include "platform/engine/Binding.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace path {

// Moves its object along a smooth spline through waypoint objects (open or closed, looped or
// once), facing along the route, at `speed` metres a second of game time. Scenes bind waypoint
// events ({target, method, argument}) that fire once each time the follower passes that
// waypoint. Found from a hit collider on its own object or a parent.
class PathFollower : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> waypoints;
  float speed = 1.5f;
  bool closed = false;
  bool loop = false;
  // One entry per waypoint event: the waypoint's index and what it calls.
  struct WaypointEvent {
    int waypoint = 0;
    engine::Binding call;
  };
  std::vector<WaypointEvent> events;

  // Holds still for `seconds` of game time, or until Resume when `seconds` is below 0.
  void Pause(float seconds = -1.0f);
  void Resume();
  // Ends the walk where it is; Resume does not restart it.
  void Stop();
  void ChangeSpeed(float metresPerSecond);
  bool paused() const;
  bool stopped() const;
};

}  // namespace path
