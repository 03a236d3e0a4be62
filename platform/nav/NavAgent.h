#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace nav {

// Walks its object over the scene's navigation mesh to a destination, round other agents.
class NavAgent : public engine::Component {
 public:
  float speed = 3.5f;
  float stoppingDistance = 0.5f;
  float radius = 0.4f;
  float height = 1.8f;

  enum class PathStatus { None, Pending, Complete, Partial, Invalid };

  bool SetDestination(const engine::Vector3& destination);
  void Stop();
  void Resume();
  bool isStopped() const;
  PathStatus pathStatus() const;
  float remainingDistance() const;
  engine::Vector3 velocity() const;
};

}  // namespace nav
