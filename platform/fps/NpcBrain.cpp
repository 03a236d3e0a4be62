/*
 * Drives a soldier as a state machine. Update ages the timers, lets the soldier feel hits and
 * look, runs the one routine of the current mode and hands the resulting pose to the animator.
 * Routines change mode through Enter, which clears what belonged to the old mode, and move through
 * TravelTo, StopAgent and Arrived, which share the agent and the current destination. A lost
 * target leads from Attack to Chase to Search, and from there Calm returns to the patrol or watch
 * chosen in Start.
 */
#include "platform/fps/NpcBrain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/Noise.h"
#include "platform/fps/NpcGun.h"
#include "platform/fps/NpcHooks.h"
#include "platform/nav/NavAgent.h"

namespace fps {
namespace {

using engine::Vector3;

const engine::Registration<NpcBrain> registration("NpcBrain", [](engine::TypeBuilder<NpcBrain>& type) {
  type.Field("target", &NpcBrain::target)
      .Field("waypoints", &NpcBrain::waypoints)
      .Field("patrolWait", &NpcBrain::patrolWait)
      .Field("reactionTime", &NpcBrain::reactionTime)
      .Field("viewDistance", &NpcBrain::viewDistance)
      .Field("viewAngle", &NpcBrain::viewAngle)
      .Field("hearing", &NpcBrain::hearing)
      .Field("alertRadius", &NpcBrain::alertRadius)
      .Field("preferredRange", &NpcBrain::preferredRange)
      .Field("walkSpeed", &NpcBrain::walkSpeed)
      .Field("runSpeed", &NpcBrain::runSpeed)
      .Field("strafeSpeed", &NpcBrain::strafeSpeed)
      .Field("coverBelow", &NpcBrain::coverBelow)
      .Field("chaseAfter", &NpcBrain::chaseAfter)
      .Field("searchTime", &NpcBrain::searchTime)
      .Field("eyeHeight", &NpcBrain::eyeHeight)
      .Field("aimHeight", &NpcBrain::aimHeight)
      .Field("turnSpeed", &NpcBrain::turnSpeed)
      .Check([](const NpcBrain& brain, engine::CheckReport& report) {
        // Both helpers negate the whole condition, so a value that is not a number is reported
        // along with infinite and out-of-range ones.
        const auto atLeast = [&](const char* field, float value) {
          if (!(value >= 0.0f && std::isfinite(value)))
            report.Problem(field, std::to_string(value) + " must be 0 or more");
        };
        const auto above = [&](const char* field, float value) {
          if (!(value > 0.0f && std::isfinite(value)))
            report.Problem(field, std::to_string(value) + " must be above 0");
        };
        atLeast("patrolWait", brain.patrolWait);
        atLeast("reactionTime", brain.reactionTime);
        atLeast("hearing", brain.hearing);
        atLeast("alertRadius", brain.alertRadius);
        atLeast("chaseAfter", brain.chaseAfter);
        atLeast("searchTime", brain.searchTime);
        above("viewDistance", brain.viewDistance);
        above("preferredRange", brain.preferredRange);
        above("walkSpeed", brain.walkSpeed);
        above("runSpeed", brain.runSpeed);
        above("strafeSpeed", brain.strafeSpeed);
        above("turnSpeed", brain.turnSpeed);
        if (!(brain.viewAngle > 0.0f && brain.viewAngle <= 360.0f)) {
          report.Problem("viewAngle", std::to_string(brain.viewAngle) + " must be above 0 and at most 360 degrees");
        }
        if (!(brain.coverBelow >= 0.0f && brain.coverBelow <= 1.0f)) {
          report.Problem("coverBelow", std::to_string(brain.coverBelow) + " must be a share from 0 to 1");
        }
        for (size_t i = 0; i < brain.waypoints.size(); ++i) {
          if (!brain.waypoints[i]) report.Problem("waypoints", "entry " + std::to_string(i) + " names no object");
        }
      });
});


// An unfilled slot means not frozen; calling an empty std::function would throw.
bool Frozen() { return npcHooks().frozen && npcHooks().frozen(); }

// Leaves a waypoint, a post or a spot this near counted as reached.
constexpr float arrivalSlack = 0.3f;

}  // namespace

// Only the agent is indispensable: Update does nothing without it, which is why the routines use
// it unchecked, while gun, health and animator are tested where they are used. The position and
// heading found here become the post that StandWatch returns to.
void NpcBrain::Awake() {
  agent = gameObject().GetComponent<nav::NavAgent>();
  gun = gameObject().GetComponent<NpcGun>();
  health = gameObject().GetComponentInParent<CharacterHealth>();
  animator = gameObject().GetComponentInChildren<engine::Animator>();
  const std::string where = "NpcBrain on \"" + gameObject().Path() + "\": ";
  if (!agent) engine::Log(where + "no NavAgent on its object, so it cannot move");
  if (!gun) engine::Log(where + "no NpcGun on its object, so it cannot shoot");
  post = transform().position();
  postYaw = transform().eulerAngles().y;
}

// The listener captures this object, so OnDisable must take it off the list again; otherwise a
// later noise would call into a brain that is disabled or gone.
void NpcBrain::OnEnable() {
  listener = Noise::Listen([this](const Noise::Event& noise) {
    if (noise.kind == Noise::Kind::Impact) {
      // Impacts carry half as far as their stated radius: one emitted with 20 metres is heard as
      // 10.
      Hear(noise.position, noise.radius * 0.5f);
    } else {
      Hear(noise.position, noise.radius);
    }
  });
}

void NpcBrain::OnDisable() { Noise::StopListening(listener); }

void NpcBrain::Start() {
  // A target set in the scene wins; otherwise the first object tagged "Player" is taken, and with
  // none the soldier starts without a target.
  if (!target) {
    const std::vector<engine::GameObject*> players = engine::World::current().FindGameObjectsWithTag("Player");
    if (!players.empty()) target = players.front();
  }
  if (health) startHitPoints = health->hitPoints;
  calmMode = waypoints.empty() ? Mode::Watch : Mode::Patrol;
  Enter(calmMode);
  // Soldiers look on different frames, so a squad's rays spread over the frames.
  nextLook = engine::Random::Range(0.0f, 0.1f);
}

// The resets come first because the Cover branch below calls TravelTo, which sets hasDestination
// again. Changing mode restarts modeTime, which the watch, search and attack routines measure
// from.
void NpcBrain::Enter(Mode next) {
  current = next;
  modeTime = 0.0f;
  hasDestination = false;
  crouching = false;
  aimingPose = false;
  const bool fighting = next == Mode::Attack || next == Mode::Cover;
  // In a fight the routines turn the body themselves with Face; the agent turning it along the
  // path as well would work against the aim.
  if (agent) agent->updateRotation = !fighting;
  if (gun && !fighting) gun->Lower();
  if (next == Mode::Attack) hasFiringPosition = false;
  if (next == Mode::Search) searchYaw = transform().eulerAngles().y;
  if (next == Mode::Cover) {
    // Without a place to hide the soldier fights on. The nested call ends there, since entering
    // Attack does not lead back to Cover.
    if (!ChooseCover()) return Enter(Mode::Attack);
    TravelTo(firingPosition, runSpeed);
    coverLeft = engine::Random::Range(2.5f, 4.0f);
  }
}

// Does nothing while game time stands still. A routine that enters another mode does not run the
// new one at once; its turn comes on the next update.
void NpcBrain::Update() {
  const float deltaTime = engine::Time::deltaTime();
  if (!(deltaTime > 0.0f) || !agent) return;
  modeTime += deltaTime;
  flinchLeft -= deltaTime;
  coverCooldown -= deltaTime;
  // Cleared every frame, so a routine that wants the aiming pose must ask for it again each time.
  aimingPose = false;
  FeelHits();
  Look();
  switch (current) {
    case Mode::Patrol:
      Patrol();
      break;
    case Mode::Watch:
      StandWatch();
      break;
    case Mode::Investigate:
      Investigate();
      break;
    case Mode::Attack:
      Attack();
      break;
    case Mode::Cover:
      TakeCover();
      break;
    case Mode::Chase:
      Chase();
      break;
    case Mode::Search:
      Search();
      break;
  }
  Animate();
}

// ---- The routines -------------------------------------------------------------------------

void NpcBrain::TravelTo(const Vector3& point, float speed) {
  // Nothing is recorded while frozen, so routines that test hasDestination, such as Chase and
  // Patrol, simply ask again on a later frame.
  if (Frozen()) return;
  agent->SetDestination(point);
  agent->Resume();
  agent->speed = speed;
  destination = point;
  hasDestination = true;
}

void NpcBrain::StopAgent() {
  if (Frozen() || agent->isStopped()) return;
  agent->Stop();
}

// False without a destination and while the path is still being worked out. A goal that cannot be
// reached counts as arrival, so the routine moves on instead of waiting for ever. With a stopping
// distance of 0.5, 0.8 metres left is near enough.
bool NpcBrain::Arrived() const {
  if (!hasDestination) return false;
  const nav::NavAgent::PathStatus status = agent->pathStatus();
  if (status == nav::NavAgent::PathStatus::Pending) return false;
  return status == nav::NavAgent::PathStatus::Invalid || !agent->hasPath() ||
         agent->remainingDistance() <= agent->stoppingDistance + arrivalSlack;
}

void NpcBrain::Patrol() {
  if (waypoints.empty()) return Enter(Mode::Watch);
  // Something half-seen: stop and look before walking on.
  if (sighted && awareness > 0.25f) {
    TurnTowards(threat);
    return;
  }
  // The wait at a waypoint. Its end picks the next one, wrapping to the first, and drops the
  // destination so that the next frame sets off.
  if (waitLeft > 0.0f) {
    StopAgent();
    waitLeft -= engine::Time::deltaTime();
    if (waitLeft <= 0.0f) {
      waypointIndex = (waypointIndex + 1) % static_cast<int>(waypoints.size());
      hasDestination = false;
    }
    return;
  }
  const engine::GameObject* waypoint = waypoints[static_cast<size_t>(waypointIndex)].Get();
  // Steps over an empty entry, one a frame, so a list of nothing but empty entries cannot hang the
  // loop of the game.
  if (!waypoint) {
    waypointIndex = (waypointIndex + 1) % static_cast<int>(waypoints.size());
    return;
  }
  const Vector3 goal = waypoint->transform.position();
  // Also plans again when the waypoint itself has moved more than 0.3 metres from where the agent
  // was sent.
  if (!hasDestination || glm::distance(destination, goal) > arrivalSlack) TravelTo(goal, walkSpeed);
  // Never 0: the index only advances in the waiting branch, so a patrolWait of 0 would otherwise
  // leave the soldier at this waypoint.
  if (Arrived()) waitLeft = std::max(patrolWait, 0.01f);
}

void NpcBrain::StandWatch() {
  if (sighted && awareness > 0.25f) {
    TurnTowards(threat);
    return;
  }
  const Vector3 here = transform().position();
  // Measured on the ground plane only. The metre of tolerance keeps a soldier nudged a little from
  // walking back each time.
  if (glm::distance(Vector3(here.x, 0, here.z), Vector3(post.x, 0, post.z)) > 1.0f) {
    if (!hasDestination) TravelTo(post, walkSpeed);
    if (!Arrived()) return;
  }
  StopAgent();
  // Looking slowly from side to side about the post's facing.
  const float yaw = glm::radians(postYaw + std::sin(modeTime * 0.45f) * 55.0f);
  // Yaw 0 looks along +Z, hence sine for x and cosine for z. The sweep reaches 55 degrees to
  // either side and takes about 14 seconds (2 pi / 0.45) for a full round.
  TurnTowards(here + Vector3(std::sin(yaw), 0.0f, std::cos(yaw)));
}

// Turns by one frame's step, then compares with the full heading, for which a limit of 360 degrees
// is never in the way. True once less than 5 degrees remain.
bool NpcBrain::TurnTowards(const Vector3& point) {
  StopAgent();
  const float yaw = Face(point);
  const float facing = engine::YawTowards(yaw, point - transform().position(), 360.0f);
  return std::abs(engine::DeltaAngle(yaw, facing)) < 5.0f;
}

// Turns by at most turnSpeed times the frame time: 240 degrees a second at 1/60 s is 4 degrees.
// Pitch and roll are set to 0, so the body stays upright even when the point is above or below.
float NpcBrain::Face(const Vector3& point) {
  const float step = turnSpeed * engine::Time::deltaTime();
  const float yaw = engine::YawTowards(transform().eulerAngles().y, point - transform().position(), step);
  transform().SetRotation(engine::EulerDegrees(Vector3(0.0f, yaw, 0.0f)));
  return yaw;
}

// With the target seen since 10.0 s and a reactionTime of 0.5, firing starts at 10.5 s. A negative
// seenSince stands for no sighting, and a flinch holds fire until it has run out.
bool NpcBrain::ReadyToFire() const {
  return sighted && seenSince >= 0.0 && engine::Time::timeAsDouble() - seenSince >= reactionTime && flinchLeft <= 0.0f;
}

void NpcBrain::Shoot() {
  StopAgent();
  aimingPose = true;
  Face(AimPoint());
  if (gun && ReadyToFire()) gun->Fire();
}

void NpcBrain::Attack() {
  const double now = engine::Time::timeAsDouble();
  if (gun) {
    if (sighted) {
      gun->Aim(AimPoint());
    } else {
      gun->Lower();
    }
  }
  if (!hasFiringPosition && ChooseFiringPosition()) {
    TravelTo(firingPosition, runSpeed);
    nextDecision = engine::Random::Range(4.0f, 6.0f);
  }
  nextDecision -= engine::Time::deltaTime();
  if (sighted) {
    strafeLeft -= engine::Time::deltaTime();
    if (Arrived() && strafeLeft <= 0.0f) {
      // Restarted whether or not a strafe is found, so a failed choice is not repeated every
      // frame.
      strafeLeft = engine::Random::Range(2.5f, 4.5f);
      if (ChooseStrafe()) TravelTo(firingPosition, strafeSpeed);
    }
    // Shoot stops the agent, so it is kept for standing still; used during a strafe it would end
    // the step at once.
    if (!hasDestination || Arrived()) {
      Shoot();
    } else {
      // Firing on the move, facing the target as it steps.
      aimingPose = true;
      Face(AimPoint());
      if (gun && ReadyToFire()) gun->Fire();
    }
    return;
  }
  const Vector3 moving = agent->velocity();
  // Looks where it is going, but below 0.3 metres a second the velocity gives no dependable
  // heading, so it watches the last known threat.
  Face(glm::length(moving) > 0.3f ? transform().position() + moving : threat);
  // A negative lastSeen means the target has not been seen, and the time spent in this mode counts
  // instead. Last seen at 12 s, it has been unseen for 3 s at 15 s.
  const float unseen = lastSeen < 0.0 ? modeTime : static_cast<float>(now - lastSeen);
  if (!Arrived()) return;
  if (unseen > chaseAfter) {
    Enter(Mode::Chase);
  } else if (nextDecision <= 0.0f) {
    // The target went round something: a new place to see it from.
    hasFiringPosition = false;
  }
}

void NpcBrain::TakeCover() {
  if (!Arrived()) {
    const Vector3 moving = agent->velocity();
    if (glm::length(moving) > 0.3f) Face(transform().position() + moving);
    return;
  }
  StopAgent();
  crouching = true;
  // Runs only once the soldier has arrived, so the 2.5 to 4 seconds drawn in Enter are spent in
  // cover, not on the way there.
  coverLeft -= engine::Time::deltaTime();
  if (sighted && gun) {
    // Found in cover: it shoots back from where it crouches.
    gun->Aim(AimPoint());
    aimingPose = true;
    Face(AimPoint());
    if (ReadyToFire()) gun->Fire();
  }
  if (coverLeft <= 0.0f) Enter(Mode::Attack);
}

void NpcBrain::Chase() {
  if (sighted) return Enter(Mode::Attack);
  if (!hasDestination) TravelTo(threat, runSpeed);
  if (Arrived()) Enter(Mode::Search);
}

void NpcBrain::Investigate() {
  // Faster than a patrol but not a run: a walkSpeed of 1.5 gives 1.95.
  if (!hasDestination) TravelTo(threat, walkSpeed * 1.3f);
  if (sighted && awareness > 0.25f) {
    TurnTowards(threat);
    return;
  }
  if (Arrived()) Enter(Mode::Search);
}

void NpcBrain::Search() {
  if (sighted) return Enter(Mode::Attack);
  StopAgent();
  // Turns on the spot from the heading saved by Enter, 50 degrees a second, so a searchTime of 7.2
  // seconds or more covers the full circle.
  const float yaw = glm::radians(searchYaw + modeTime * 50.0f);
  const Vector3 here = transform().position();
  Face(here + Vector3(std::sin(yaw), 0.0f, std::cos(yaw)));
  if (modeTime > searchTime) Calm();
}

// Forgets the encounter before returning to calmMode; -1 is the value Attack reads as not seen.
void NpcBrain::Calm() {
  awareness = 0.0f;
  lastSeen = -1.0;
  heardNoise = false;
  hasDestination = false;
  Enter(calmMode);
}

// Called after the routine, so the animator gets the pose chosen in this same frame.
void NpcBrain::Animate() {
  if (!animator) return;
  animator->SetFloat("Speed", glm::length(agent->velocity()));
  animator->SetBool("Aiming", aimingPose);
  animator->SetBool("Crouch", crouching);
}

Vector3 NpcBrain::Eye() const {
  // Crouching lowers the eye to 65 percent: 1.6 metres becomes 1.04.
  return transform().position() + Vector3(0.0f, crouching ? eyeHeight * 0.65f : eyeHeight, 0.0f);
}

Vector3 NpcBrain::AimPoint() const {
  // Without a target the aim falls back to the remembered threat point, with no aimHeight added.
  return target ? target->transform.position() + Vector3(0.0f, aimHeight, 0.0f) : threat;
}

}  // namespace fps
