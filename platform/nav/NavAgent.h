#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

struct dtCrowdAgent;

namespace nav {

// Walks its object over the scene's navigation mesh to a destination, round other agents
// (Detour's crowd), taking the scene's jumps in an arc. The crowd moves every agent once a frame
// in LateUpdate on game time, so a paused game holds them still; the object's position follows
// the agent's feet, and its facing the way it walks while `updateRotation` is set.
class NavAgent : public engine::Component {
 public:
  float speed = 3.5f;
  float acceleration = 8.0f;
  // Degrees a second the object turns towards the way it walks.
  float angularSpeed = 360.0f;
  // The agent stops pressing on once this near its destination.
  float stoppingDistance = 0.5f;
  float radius = 0.4f;
  float height = 1.8f;
  // Height of the arc of a jump over an off-mesh link, in metres.
  float jumpHeight = 0.6f;
  bool updateRotation = true;

  enum class PathStatus { None, Pending, Complete, Partial, Invalid };

  // Plans a way to the surface nearest `destination`; a stopped agent keeps it until Resume.
  // False when no surface lies near it. A call before the scene's mesh exists is kept and
  // planned once it does.
  bool SetDestination(const engine::Vector3& destination);
  // Brakes to a halt and holds, keeping the destination; Resume walks on to it.
  void Stop();
  void Resume();
  bool isStopped() const { return stopped; }
  PathStatus pathStatus() const;
  bool hasPath() const;
  // Along the planned corners to the destination; 0 without one.
  float remainingDistance() const;
  engine::Vector3 velocity() const;
  const engine::Vector3& destination() const { return target; }
  // Taking a jump now.
  bool onLink() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool Join();
  void Leave();
  // The crowd's record of this agent, or null when it has none (no mesh, not joined).
  const dtCrowdAgent* Record() const;
  bool RequestTarget();
  // On the way to a destination: not stopped, not arrived.
  bool Walking() const;
  void ApplyParameters();
  void UpdateStatus(const dtCrowdAgent& record);
  void Follow(const dtCrowdAgent& record);

  int crowdIndex = -1;
  int joinedGeneration = -1;
  engine::Vector3 target{0.0f};
  bool hasTarget = false;
  PathStatus status = PathStatus::None;
  bool stopped = false;
  bool arrived = false;
  // Field values the crowd was last given.
  float appliedSpeed = -1.0f;
  float appliedAcceleration = -1.0f;
  bool appliedWalking = false;
  // Where the current jump began, while one is taken.
  bool jumping = false;
  engine::Vector3 jumpStart{0.0f};
  engine::Vector3 jumpEnd{0.0f};
};

}  // namespace nav
