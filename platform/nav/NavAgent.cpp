/*
 * Keeps one agent per component in a Detour crowd shared through NavWorld and copies that agent's
 * movement back to the object. Calls such as SetDestination and Stop record what is wanted and, if
 * the agent is in the crowd, pass it on at once; otherwise Join passes it on later. LateUpdate
 * then joins if needed, sends changed fields, steps the crowd, and reads the record back into the
 * status and the transform. A crowd index counts only for the NavWorld generation it was issued
 * in, so Join or Record has to succeed before the index is used.
 */
#include "platform/nav/NavAgent.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavWorld.h"

namespace nav {
namespace {

using engine::Vector3;

const engine::Registration<NavAgent> registration("NavAgent", [](engine::TypeBuilder<NavAgent>& type) {
  type.Field("speed", &NavAgent::speed)
      .Field("acceleration", &NavAgent::acceleration)
      .Field("angularSpeed", &NavAgent::angularSpeed)
      .Field("stoppingDistance", &NavAgent::stoppingDistance)
      .Field("radius", &NavAgent::radius)
      .Field("height", &NavAgent::height)
      .Field("jumpHeight", &NavAgent::jumpHeight)
      .Field("updateRotation", &NavAgent::updateRotation)
      .Check([](const NavAgent& agent, engine::CheckReport& report) {
        // The test is negated as a whole so that NaN, which fails every comparison, is reported
        // too; isfinite catches infinity, which would pass the lower bound.
        const auto atLeast = [&](const char* field, float value, float least, const char* rule) {
          if (!(value >= least && std::isfinite(value))) report.Problem(field, std::to_string(value) + rule);
        };
        atLeast("speed", agent.speed, 0.0f, " must be 0 or more");
        atLeast("acceleration", agent.acceleration, 0.0f, " must be 0 or more");
        atLeast("angularSpeed", agent.angularSpeed, 0.0f, " must be 0 or more");
        atLeast("stoppingDistance", agent.stoppingDistance, 0.0f, " must be 0 or more");
        atLeast("jumpHeight", agent.jumpHeight, 0.0f, " must be 0 or more");
        // Zero is refused here, unlike for the fields above, because Join multiplies the radius
        // into the crowd's query ranges.
        if (!(agent.radius > 0.0f && std::isfinite(agent.radius))) {
          report.Problem("radius", std::to_string(agent.radius) + " must be above 0");
        }
        if (!(agent.height > 0.0f && std::isfinite(agent.height))) {
          report.Problem("height", std::to_string(agent.height) + " must be above 0");
        }
      });
});

// Arrival is judged this close even with no stopping distance, so an agent does not circle.
constexpr float arrivalSlack = 0.05f;


Vector3 At(const float* v) { return {v[0], v[1], v[2]}; }

// An agent on its way steers round the others; one standing still plans no velocity to steer
// (the others steer round it, and the crowd still pushes apart agents that overlap), so it is
// spared the crowd's sampling of avoiding velocities, the dearest part of a crowd step.
unsigned char UpdateFlags(bool walking) {
  const int always = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  return static_cast<unsigned char>(walking ? always | DT_CROWD_OBSTACLE_AVOIDANCE : always);
}

}  // namespace

// The generation test comes before getAgent because an index from an earlier generation could name
// some other agent's slot in the present crowd.
const dtCrowdAgent* NavAgent::Record() const {
  if (crowdIndex < 0) return nullptr;
  const NavWorld& world = NavWorld::Get();
  if (!world.crowd() || joinedGeneration != world.generation()) return nullptr;
  const dtCrowdAgent* record = world.crowd()->getAgent(crowdIndex);
  return record && record->active ? record : nullptr;
}

// Does nothing when already joined in this generation, so it can be called every frame. An index
// from another generation is dropped without removeAgent, since the present crowd did not issue
// it.
bool NavAgent::Join() {
  NavWorld& world = NavWorld::Get();
  if (!world.crowd()) return false;
  if (crowdIndex >= 0 && joinedGeneration == world.generation()) return true;
  crowdIndex = -1;
  dtCrowdAgentParams params{};
  params.radius = radius;
  params.height = height;
  params.maxAcceleration = acceleration;
  params.maxSpeed = speed;
  // Both ranges grow with the agent: a radius of 0.4 looks 4.8 m around for neighbours and walls,
  // and 12 m ahead for shortcuts in the path.
  params.collisionQueryRange = radius * 12.0f;
  params.pathOptimizationRange = radius * 30.0f;
  params.separationWeight = 2.0f;
  params.updateFlags = UpdateFlags(Walking());
  params.userData = this;
  const Vector3 here = transform().position();
  // The agent starts on the surface nearest the object, or at the object's own position when no
  // surface is within reach.
  const Vector3 start = world.mesh()->NearestPoint(here, world.mesh()->SearchReach()).value_or(here);
  const int index = world.crowd()->addAgent(&start.x, &params);
  // A negative index means no free slot. crowdIndex stays -1, so the next Join tries again.
  if (index < 0) {
    engine::Log("NavAgent on \"" + gameObject().Path() + "\": the crowd is full (NavMeshSurface maxAgents)");
    return false;
  }
  crowdIndex = index;
  joinedGeneration = world.generation();
  appliedSpeed = speed;
  appliedAcceleration = acceleration;
  appliedWalking = Walking();
  // A destination set before the agent was in the crowd, or carried over from an earlier
  // generation, is requested here.
  if (appliedWalking) RequestTarget();
  return true;
}

// Only the crowd's slot is given up. The target and the stopped and arrived flags stay, so an
// agent enabled again takes up its way when it next joins.
void NavAgent::Leave() {
  if (crowdIndex < 0) return;
  const NavWorld& world = NavWorld::Get();
  if (world.crowd() && joinedGeneration == world.generation()) world.crowd()->removeAgent(crowdIndex);
  crowdIndex = -1;
}

// Needs a crowd, a mesh and a valid crowdIndex, which callers get from Join or Record. `target`
// keeps the point asked for, while the crowd is given the nearest point on the surface.
bool NavAgent::RequestTarget() {
  NavWorld& world = NavWorld::Get();
  const Vector3 reach = world.mesh()->SearchReach();
  dtPolyRef ref = 0;
  Vector3 nearest;
  // Filter 0 is the one the agent itself uses, as Join leaves the filter type in its params at
  // zero.
  const dtQueryFilter* filter = world.crowd()->getFilter(0);
  world.mesh()->queries().findNearestPoly(&target.x, &reach.x, filter, &ref, &nearest.x);
  if (!ref) {
    status = PathStatus::Invalid;
    return false;
  }
  world.crowd()->requestMoveTarget(crowdIndex, ref, &nearest.x);
  status = PathStatus::Pending;
  return true;
}

// Clearing `arrived` makes even a repeated destination count as a new walk. True before joining
// means only that the request is kept, not that a surface was found.
bool NavAgent::SetDestination(const Vector3& destination) {
  target = destination;
  hasTarget = true;
  arrived = false;
  status = PathStatus::Pending;
  if (!Join()) return true;
  if (!stopped) return RequestTarget();
  // A stopped agent only has the destination checked for nearby surface; the status stays Pending
  // and planning waits for Resume.
  const bool near =
      NavWorld::Get().mesh()->NearestPoint(destination, NavWorld::Get().mesh()->SearchReach()).has_value();
  if (!near) status = PathStatus::Invalid;
  return near;
}

// The flag is set before the Record test, so an agent that joins later starts out standing. A
// requested velocity replaces the move target in the crowd, which is why Resume has to request the
// target again.
void NavAgent::Stop() {
  stopped = true;
  if (!Record()) return;
  const float still[3] = {0.0f, 0.0f, 0.0f};
  NavWorld::Get().crowd()->requestMoveVelocity(crowdIndex, still);
}

void NavAgent::Resume() {
  if (!stopped) return;
  stopped = false;
  // Without a record nothing is requested here; Join does it, since Walking is true by then.
  if (Record() && hasTarget && !arrived) RequestTarget();
}

NavAgent::PathStatus NavAgent::pathStatus() const { return status; }

bool NavAgent::Walking() const { return hasTarget && !stopped && !arrived; }

bool NavAgent::hasPath() const {
  return hasTarget && !arrived && (status == PathStatus::Complete || status == PathStatus::Partial);
}

// Sums the legs from the agent through the corners the crowd has worked out. From (0, 0, 0) by
// corners (3, 0, 0) and (3, 0, 4) that is 3 + 4 = 7; if the last is not the path's end and the
// target is at (3, 0, 10), 6 more makes 13. Until a path is valid, it is the straight line to the
// target.
float NavAgent::remainingDistance() const {
  if (!hasTarget) return 0.0f;
  const dtCrowdAgent* record = Record();
  const Vector3 here = transform().position();
  if (!record || record->targetState != DT_CROWDAGENT_TARGET_VALID || record->ncorners == 0) {
    return glm::distance(here, target);
  }
  float distance = 0.0f;
  Vector3 from = At(record->npos);
  for (int i = 0; i < record->ncorners; ++i) {
    const Vector3 corner = At(&record->cornerVerts[i * 3]);
    distance += glm::distance(from, corner);
    from = corner;
  }
  // Beyond the corners the crowd looks ahead to, the rest is at least the straight line.
  if (!(record->cornerFlags[record->ncorners - 1] & DT_STRAIGHTPATH_END)) {
    distance += glm::distance(from, At(record->targetPos));
  }
  return distance;
}

Vector3 NavAgent::velocity() const {
  const dtCrowdAgent* record = Record();
  return record ? At(record->vel) : Vector3(0.0f);
}

bool NavAgent::onLink() const {
  const dtCrowdAgent* record = Record();
  return record && record->state == DT_CROWDAGENT_STATE_OFFMESH;
}

// A jump cut short by disabling must not leave its old start and end to shape the next arc.
void NavAgent::OnEnable() {
  // The crowd takes the agent in at its next step, from wherever the object then stands.
  jumping = false;
}

void NavAgent::OnDisable() { Leave(); }

// Runs after a successful Join, as it uses crowdIndex unchecked. The current params are copied
// first so that radius, ranges and userData survive the update; radius and height themselves are
// read only in Join.
void NavAgent::ApplyParameters() {
  const bool walking = Walking();
  if (appliedSpeed == speed && appliedAcceleration == acceleration && appliedWalking == walking) return;
  dtCrowd& crowd = *NavWorld::Get().crowd();
  dtCrowdAgentParams params = crowd.getAgent(crowdIndex)->params;
  params.maxSpeed = std::max(0.0f, speed);
  params.maxAcceleration = std::max(0.0f, acceleration);
  params.updateFlags = UpdateFlags(walking);
  crowd.updateAgentParameters(crowdIndex, &params);
  // The raw field is remembered, not the clamped value: a speed of -1 is sent once as 0 and then
  // compares equal on later frames.
  appliedSpeed = speed;
  appliedAcceleration = acceleration;
  appliedWalking = walking;
}

void NavAgent::UpdateStatus(const dtCrowdAgent& record) {
  switch (record.targetState) {
    case DT_CROWDAGENT_TARGET_VALID:
      status = record.partial ? PathStatus::Partial : PathStatus::Complete;
      break;
    case DT_CROWDAGENT_TARGET_FAILED:
      status = PathStatus::Invalid;
      break;
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
      status = PathStatus::Pending;
      break;
    default:
      break;  // stopped or arrived: the last plan's status stands
  }
  // Arrival is judged only on the ground with a valid path; the corner count also guards the index
  // of the last corner below.
  if (arrived || stopped || record.targetState != DT_CROWDAGENT_TARGET_VALID ||
      record.state != DT_CROWDAGENT_STATE_WALKING || record.ncorners == 0) {
    return;
  }
  const bool lastCornerIsEnd = record.cornerFlags[record.ncorners - 1] & DT_STRAIGHTPATH_END;
  // The last known corner must be the path's end, or a mere look-ahead corner could pass for it. A
  // stoppingDistance of 0 arrives within 0.05 m, one of 0.5 within 0.5 m.
  if (lastCornerIsEnd && remainingDistance() <= std::max(stoppingDistance, arrivalSlack)) {
    arrived = true;
    NavWorld::Get().crowd()->resetMoveTarget(crowdIndex);
  }
}

void NavAgent::Follow(const dtCrowdAgent& record) {
  Vector3 position = At(record.npos);
  if (record.state == DT_CROWDAGENT_STATE_OFFMESH) {
    if (!jumping) {
      jumping = true;
      // Taken before SetPosition below, so the arc starts where the object stood on the previous
      // frame.
      jumpStart = transform().position();
      jumpEnd = NavWorld::Get().JumpEndFrom(jumpStart);
    }
    // The crowd carries the agent along the link; the arc lifts it off the straight line.
    const Vector3 flat(jumpEnd.x - jumpStart.x, 0.0f, jumpEnd.z - jumpStart.z);
    const float length = glm::length(flat);
    // The share of the link covered on the ground, by projection; a link with no horizontal length
    // gets 0 and so no arc. After 1 m of a 4 m link it is 4 / 16 = 0.25, and a jumpHeight of 0.6
    // lifts by 0.6 * 4 * 0.25 * 0.75 = 0.45 m, against the full 0.6 m halfway.
    const float along =
        length > 0.0f ? std::clamp(glm::dot(Vector3(position.x - jumpStart.x, 0.0f, position.z - jumpStart.z), flat) /
                                       (length * length),
                                   0.0f, 1.0f)
                      : 0.0f;
    position.y += jumpHeight * 4.0f * along * (1.0f - along);
  } else {
    jumping = false;
  }
  transform().SetPosition(position);

  const Vector3 moving(record.vel[0], 0.0f, record.vel[2]);
  const float deltaTime = engine::Time::deltaTime();
  // Below 0.1 m/s the direction of travel is too unsteady to face, so the object keeps its
  // rotation.
  if (!updateRotation || glm::length(moving) < 0.1f || !(deltaTime > 0.0f)) return;
  // The turn is limited by time: 360 degrees a second over a 1/60 s frame allows 6 degrees. Pitch
  // and roll are set to zero, so slopes do not tilt the object.
  const float yaw = engine::YawTowards(transform().eulerAngles().y, moving, angularSpeed * deltaTime);
  transform().SetRotation(engine::EulerDegrees(Vector3(0.0f, yaw, 0.0f)));
}

// Fields go in before the step so that it can use them, and the record is fetched after it so that
// status and position come from the same result.
void NavAgent::LateUpdate() {
  if (!Join()) return;
  ApplyParameters();
  NavWorld::Get().StepCrowd();
  const dtCrowdAgent* record = Record();
  if (!record) return;
  UpdateStatus(*record);
  Follow(*record);
}

}  // namespace nav
