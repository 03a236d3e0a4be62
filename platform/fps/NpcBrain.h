#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace engine {
class Animator;
}
namespace nav {
class NavAgent;
}

namespace fps {

class CharacterHealth;
class NpcGun;

// A framework soldier's mind, on the object with its NavAgent, NpcGun and CharacterHealth.
// Calm, it patrols between waypoints (or stands watch at its post, looking round). It sees the
// target within a view cone when a ray from its eyes reaches it, noticing it the sooner the
// nearer it is, and hears shots and explosions (fps::Noise) within their radius. Once alerted it
// calls the soldiers within alertRadius, and the squad attacks: each moves to its own firing
// position round the target at about preferredRange, spread out so they come from several sides,
// shoots after its reaction time, strafes, takes cover behind a wall when hurt, chases when
// the target hides and, having lost it, searches the place and goes back to its round.
//
// R4's slot (fps::npcHooks().frozen), while it says so: the travel-to-point step does nothing
// (no new destination, no resume of the agent, no speed change), and every place in the attack,
// patrol, turn-towards, shoot and stand-watch routines that stops the agent skips that stop.
//
// It drives the soldier's animator through "Speed", "Aiming", "Crouch" and the "Hit" trigger
// (the gun sets "Fire").
class NpcBrain : public engine::Component {
 public:
  // The player (its position is the feet); the object tagged "Player" when not set.
  engine::Handle<engine::GameObject> target;
  std::vector<engine::Handle<engine::GameObject>> waypoints;
  // Seconds it stands at each waypoint of its round.
  float patrolWait = 2.0f;

  // Difficulty values: seconds from first seeing the target to the first shot, and how far and
  // wide it sees.
  float reactionTime = 0.7f;
  float viewDistance = 45.0f;
  float viewAngle = 120.0f;
  // Times a noise's own radius within which it is heard.
  float hearing = 1.0f;
  float alertRadius = 25.0f;
  float preferredRange = 12.0f;
  float walkSpeed = 1.6f;
  float runSpeed = 4.0f;
  float strafeSpeed = 1.8f;
  // Below this share of its hit points when it starts it looks for cover after each hit.
  float coverBelow = 0.6f;
  // Seconds out of sight before it chases, and of searching before it gives up.
  float chaseAfter = 3.0f;
  float searchTime = 8.0f;
  float eyeHeight = 1.6f;
  // Where on the target it looks and aims, above the target's feet.
  float aimHeight = 1.25f;
  float turnSpeed = 300.0f;

  enum class Mode { Patrol, Watch, Investigate, Attack, Cover, Chase, Search };
  Mode mode() const { return current; }
  // Whether it sees the target now.
  bool seesTarget() const { return sighted; }
  // Where it last saw or heard the threat.
  const engine::Vector3& threatPosition() const { return threat; }

  // Told by a squad-mate (or a scene event) that the enemy is at `position`: it attacks.
  void Alert(const engine::Vector3& position);
  // Whether a ray from its eyes reaches the target's aim point, within the view cone.
  bool CanSee(const engine::Vector3& point) const;

  // The routines, each one step of the current frame, as the frame's decision calls them.
  // Travel-to-point: a new destination, the agent resumed, its speed; nothing while frozen.
  void TravelTo(const engine::Vector3& point, float speed);
  void Patrol();
  void StandWatch();
  // True once it faces the point.
  bool TurnTowards(const engine::Vector3& point);
  void Attack();
  void Shoot();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  // Perception (NpcBrainSenses.cpp).
  void Look();
  void Hear(const engine::Vector3& position, float radius);
  void FeelHits();
  void Engage(const engine::Vector3& position);
  void CallSquad(const engine::Vector3& position);

  // Positions (NpcBrainTactics.cpp).
  bool ChooseFiringPosition();
  bool ChooseCover();
  bool ChooseStrafe();
  bool ClearShot(const engine::Vector3& from, const engine::Vector3& to) const;
  // Among the scene's soldiers: this one's place in the squad's spread, and whether another has
  // taken a firing position within `slack` of the point.
  int FlankSlot(const std::vector<NpcBrain*>& soldiers) const;
  bool Near(const engine::Vector3& point, float slack, const std::vector<NpcBrain*>& soldiers) const;

  // Stop point of the routines: skipped while frozen.
  void StopAgent();
  void TakeCover();
  void Chase();
  void Search();
  void Investigate();
  void Calm();
  // Turns towards the point at turnSpeed; returns the yaw it now faces, in degrees.
  float Face(const engine::Vector3& point);
  void Animate();
  engine::Vector3 Eye() const;
  engine::Vector3 AimPoint() const;
  bool Arrived() const;
  bool ReadyToFire() const;
  void Enter(Mode next);

  Mode current = Mode::Patrol;
  Mode calmMode = Mode::Patrol;
  engine::Handle<nav::NavAgent> agent;
  engine::Handle<NpcGun> gun;
  engine::Handle<CharacterHealth> health;
  engine::Handle<engine::Animator> animator;
  int listener = 0;
  float startHitPoints = 100.0f;

  // Senses.
  bool sighted = false;
  float awareness = 0.0f;
  float nextLook = 0.0f;
  double lastSeen = -1.0;
  double seenSince = -1.0;
  double lastHitSeen = -1.0;
  engine::Vector3 threat{0.0f};
  bool heardNoise = false;

  // Routines.
  int waypointIndex = 0;
  float waitLeft = 0.0f;
  engine::Vector3 post{0.0f};
  float postYaw = 0.0f;
  engine::Vector3 destination{0.0f};
  bool hasDestination = false;
  engine::Vector3 firingPosition{0.0f};
  bool hasFiringPosition = false;
  float nextDecision = 0.0f;
  float strafeLeft = 0.0f;
  float modeTime = 0.0f;
  float flinchLeft = 0.0f;
  float coverLeft = 0.0f;
  float coverCooldown = 0.0f;
  float searchYaw = 0.0f;
  bool crouching = false;
  bool aimingPose = false;
};

}  // namespace fps
