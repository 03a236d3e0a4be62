#include "platform/fps/CharacterMotor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/fps/InputRecord.h"
#include "platform/fps/LookState.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/fps/WaterVolume.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace fps {
namespace {

using engine::Vector3;

const Vector3 up(0.0f, 1.0f, 0.0f);
// The gap kept between the body and what it touches, so that no sweep starts inside anything.
constexpr float skin = 0.015f;
// The longest stretch of time one move covers; a longer frame is moved in several.
constexpr float longestStep = 1.0f / 30.0f;
// A jump still works this long after walking off an edge, and a press this long before landing
// jumps on landing.
constexpr float jumpGrace = 0.12f;
// How fast the body's height follows crouching and standing up, metres a second.
constexpr float crouchRate = 4.0f;
// The view floats this far over the surface while swimming.
constexpr float floatClearance = 0.15f;

const engine::Registration<CharacterMotor> registration("CharacterMotor", [](engine::TypeBuilder<CharacterMotor>& type) {
  type.Field("walkSpeed", &CharacterMotor::walkSpeed)
      .Field("sprintSpeed", &CharacterMotor::sprintSpeed)
      .Field("crouchSpeed", &CharacterMotor::crouchSpeed)
      .Field("swimSpeed", &CharacterMotor::swimSpeed)
      .Field("groundAcceleration", &CharacterMotor::groundAcceleration)
      .Field("airAcceleration", &CharacterMotor::airAcceleration)
      .Field("jumpHeight", &CharacterMotor::jumpHeight)
      .Field("gravity", &CharacterMotor::gravity)
      .Field("radius", &CharacterMotor::radius)
      .Field("height", &CharacterMotor::height)
      .Field("crouchHeight", &CharacterMotor::crouchHeight)
      .Field("eyeHeight", &CharacterMotor::eyeHeight)
      .Field("stepHeight", &CharacterMotor::stepHeight)
      .Field("slopeLimit", &CharacterMotor::slopeLimit)
      .Field("solidLayers", &CharacterMotor::solidLayers)
      .Field("pushPower", &CharacterMotor::pushPower)
      .Field("swimDepth", &CharacterMotor::swimDepth)
      .Check([](const CharacterMotor& m, engine::CheckReport& report) {
        const auto atLeast = [&](const char* field, float value, float least, const char* rule) {
          if (!(value >= least) || !std::isfinite(value)) report.Problem(field, rule);
        };
        for (const auto& [field, value] :
             {std::pair{"walkSpeed", m.walkSpeed}, {"sprintSpeed", m.sprintSpeed}, {"crouchSpeed", m.crouchSpeed},
              {"swimSpeed", m.swimSpeed}, {"jumpHeight", m.jumpHeight}, {"pushPower", m.pushPower},
              {"stepHeight", m.stepHeight}}) {
          atLeast(field, value, 0.0f, "must be 0 or more");
        }
        for (const auto& [field, value] : {std::pair{"groundAcceleration", m.groundAcceleration},
                                           {"airAcceleration", m.airAcceleration}, {"gravity", m.gravity}}) {
          if (!(value > 0.0f) || !std::isfinite(value)) report.Problem(field, "must be above 0");
        }
        if (!(m.radius > 0.0f) || !std::isfinite(m.radius)) report.Problem("radius", "must be above 0");
        // Cast puts a sphere centre one radius in from each end, so a shorter body would have its
        // upper centre below its lower one.
        if (!(m.height >= 2.0f * m.radius)) report.Problem("height", "must be at least twice the radius");
        if (!(m.crouchHeight >= 2.0f * m.radius && m.crouchHeight <= m.height)) {
          report.Problem("crouchHeight", "must lie from twice the radius to the height");
        }
        // Step lowers the eyes by as much as the body shrinks; an eye height at or below that
        // difference would put them at the feet or under them when crouched.
        if (!(m.eyeHeight > m.height - m.crouchHeight && m.eyeHeight <= m.height)) {
          report.Problem("eyeHeight", "must lie within the body, also when crouched");
        }
        if (!(m.stepHeight < m.height * 0.5f)) report.Problem("stepHeight", "must be below half the height");
        if (!(m.slopeLimit > 0.0f && m.slopeLimit < 90.0f)) report.Problem("slopeLimit", "must lie between 0 and 90 degrees");
        if (!(m.swimDepth > 0.0f && m.swimDepth < m.eyeHeight)) {
          report.Problem("swimDepth", "must lie above 0 and below the eyes");
        }
      });
});

Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0.0f, v.z); }

// Moves `value` towards `target` by at most `step`.
Vector3 Towards(const Vector3& value, const Vector3& target, float step) {
  const Vector3 difference = target - value;
  const float distance = glm::length(difference);
  // Within reach the target itself is returned, so the value lands on it exactly and does not
  // overshoot.
  return distance <= step || distance < 1e-6f ? target : value + difference * (step / distance);
}

float Towards(float value, float target, float step) {
  return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

}  // namespace

// After a walking step motion holds the distance really covered, so a body held by a wall reads
// near 0 here however hard the stick is pushed.
float CharacterMotor::groundSpeed() const { return glm::length(Flat(motion)); }

void CharacterMotor::Awake() {
  // Never stopped by its own capsule.
  mask = static_cast<std::uint32_t>(solidLayers);
  // The range test keeps the shift defined, as a negative count or one of 32 and more is not for a
  // 32-bit value. Other objects on the body's layer are left out of its casts as well.
  if (gameObject().layer >= 0 && gameObject().layer < 32) mask &= ~(1u << gameObject().layer);
  bodyHeight = height;
  eyeNow = eyeHeight;
  capsule = gameObject().GetComponent<physics::CapsuleCollider>();
  FitCollider(height);
}

void CharacterMotor::Start() {
  input = gameObject().GetComponent<InputRecord>();
  look = gameObject().GetComponentInChildren<LookState>(true);
  vitals = gameObject().GetComponent<PlayerVitals>();
  // Settles the body on ground within stepHeight below its placed position, so that it can start
  // out standing.
  Teleport(transform().position());
}

// Drops all speed. With no ground within stepHeight below, the body stays exactly at the given
// feet and counts as in the air.
void CharacterMotor::Teleport(const Vector3& feet) {
  motion = Vector3(0.0f);
  Vector3 placed = feet;
  const auto ground = GroundUnder(placed, stepHeight);
  isGrounded = ground.has_value();
  if (ground) StandOn(*ground, placed);
  transform().SetPosition(placed);
}

void CharacterMotor::EnterWater(WaterVolume& volume) { water = &volume; }

void CharacterMotor::ExitWater(const WaterVolume& volume) {
  // Only the current volume clears the field: after entering A and then B, leaving A keeps B.
  if (water.Get() == &volume) water = nullptr;
}

std::optional<float> CharacterMotor::WaterDepth() const {
  if (!water) return std::nullopt;
  // Metres of water over the feet; negative when the feet are above the surface.
  return water->SurfaceHeight() - transform().position().y;
}

CharacterMotor::Wanted CharacterMotor::ReadInput() const {
  Wanted wanted;
  // The steps still run on this result, so a player who dies in mid-air goes on falling.
  if (!input || (vitals && vitals->dead())) return wanted;
  const engine::Transform& view = look ? look->transform() : transform();
  Vector3 right = Flat(view.right());
  right = glm::length(right) > 1e-4f ? glm::normalize(right) : Vector3(1.0f, 0.0f, 0.0f);
  // Built from the levelled right axis, which pitching the view leaves alone, so looking straight
  // down does not stall walking. A right of (1, 0, 0) gives a forward of (0, 0, 1).
  const Vector3 forward = glm::cross(right, up);
  engine::Vector2 stick(input->moveX, input->moveY);
  // A full diagonal (1, 1) has length 1.41 and is cut to 1, so it is no faster than straight
  // ahead; shorter input keeps its size.
  if (glm::length(stick) > 1.0f) stick = glm::normalize(stick);
  wanted.forward = forward;
  wanted.right = right;
  wanted.stick = stick;
  // Takes the pitched view axes, so looking down and moving forwards swims down.
  wanted.swim = view.right() * stick.x + view.forward() * stick.y;
  wanted.jump = input->jumpPress;
  wanted.crouch = input->crouchHold;
  wanted.sprint = input->sprintHold && !input->zoomHold;
  wanted.rise = (input->jumpHold ? 1.0f : 0.0f) - (input->crouchHold ? 1.0f : 0.0f);
  return wanted;
}

void CharacterMotor::Update() {
  const float dt = engine::Time::deltaTime();
  // Cleared even when no time passes, so a landing can be read only until the next Update.
  landedSpeed = 0.0f;
  // No time means no move: Walk divides by the step time to get its speed.
  if (!(dt > 0.0f)) return;
  if (climb) {
    AdvanceClimb(dt);
  } else {
    const Wanted wanted = ReadInput();
    // Armed once a frame, outside the loop, so a jump taken in the first step is not armed again
    // for the next.
    if (wanted.jump) jumpBuffer = jumpGrace;
    // A frame of 0.05 s gives ceil(1.5) = 2 steps of 0.025 s, both with the same input.
    const int steps = static_cast<int>(std::ceil(dt / longestStep));
    for (int i = 0; i < steps; ++i) Step(wanted, dt / static_cast<float>(steps));
  }
  if (look) {
    engine::Vector3 pivot = look->transform().localPosition;
    pivot.y = eyeNow;
    look->transform().localPosition = pivot;
  }
}

// The order matters: swimming is settled first because it bars crouching, and the body height
// comes before the move because the sweeps use it.
void CharacterMotor::Step(const Wanted& wanted, float dt) {
  const std::optional<float> depth = WaterDepth();
  // A little lower to stop swimming than to start, so the body does not flicker between the two.
  isSwimming = depth && *depth > (isSwimming ? swimDepth - 0.15f : swimDepth);
  // In the water the crouch button dives instead.
  Crouch(wanted.crouch && !isSwimming, dt);
  if (isSwimming) {
    Swim(wanted, dt);
  } else if (isGrounded) {
    Walk(wanted, dt);
  } else {
    Fall(wanted, dt);
  }
  jumpBuffer = std::max(0.0f, jumpBuffer - dt);
  sinceGrounded = isGrounded ? 0.0f : sinceGrounded + dt;
  // With eyeHeight 1.65, height 1.8 and a body now 1.1 tall, the eyes stand at 1.65 - 0.7 = 0.95
  // m.
  eyeNow = eyeHeight - (height - bodyHeight);
}

Vector3 CharacterMotor::Pace(const Wanted& wanted) const {
  // Running is for going forwards; backing off and strafing stay at walking pace.
  const float aside = crouched ? crouchSpeed : walkSpeed;
  const float ahead = wanted.sprint && !crouched && wanted.stick.y > 0.0f ? sprintSpeed : aside;
  // Sprinting with the stick at (0.6, 0.8) goes ahead at 0.8 of sprintSpeed and sideways at 0.6 of
  // walkSpeed.
  return wanted.forward * (wanted.stick.y * ahead) + wanted.right * (wanted.stick.x * aside);
}

void CharacterMotor::Walk(const Wanted& wanted, float dt) {
  Vector3 along = Towards(Flat(motion), Pace(wanted), groundAcceleration * dt);
  if (jumpBuffer > 0.0f && Jump(along)) {
    Fall(wanted, dt);
    return;
  }
  const Vector3 start = transform().position();
  Vector3 feet = start;
  StepMove(feet, along * dt);
  // Down slopes and stairs the feet follow the ground; off an edge the body falls. On the level
  // ground stood on, which a ray under the middle of the body finds where it was, the sweep
  // would find the same.
  if (!OnLevelGround(feet)) {
    const float reach = stepHeight + glm::length(along) * dt;
    if (const auto ground = GroundUnder(feet, reach)) {
      StandOn(*ground, feet);
    } else {
      isGrounded = false;
    }
  }
  motion = Flat(feet - start) / dt;
  transform().SetPosition(feet);
}

// Returns false and changes nothing when a crouched body has no headroom; jumpBuffer keeps
// running, so the jump can still come a moment later.
bool CharacterMotor::Jump(const Vector3& along) {
  if (crouched) {
    // A jump from a crouch stands up first, where there is room.
    if (!RoomFor(transform().position(), height)) return false;
    crouched = false;
  }
  // The take-off speed follows from v * v = 2 * g * h: gravity 20 and a jumpHeight of 1 give
  // sqrt(40), about 6.3 m/s.
  motion = along + up * std::sqrt(2.0f * gravity * jumpHeight);
  isGrounded = false;
  jumpBuffer = 0.0f;
  // Counts the grace time as used up, so Fall cannot grant a second jump in the air.
  sinceGrounded = jumpGrace;
  return true;
}

void CharacterMotor::Fall(const Wanted& wanted, float dt) {
  const Vector3 along = Towards(Flat(motion), Pace(wanted), airAcceleration * dt);
  if (jumpBuffer > 0.0f && sinceGrounded < jumpGrace && motion.y <= 0.0f && Jump(along)) {
    // Just off an edge: the jump still counts.
  } else {
    motion = Vector3(along.x, motion.y - gravity * dt, along.z);
  }
  Vector3 feet = transform().position();
  // Kept from before the slide, which takes the downward speed out of motion when it meets the
  // floor; Land would then get 0.
  const float falling = -motion.y;
  for (const Vector3& plane : Slide(feet, motion * dt, false)) {
    const float into = glm::dot(motion, plane);
    // Only the speed into the surface goes: (3, -4, 0) on a floor with normal (0, 1, 0) has into =
    // -4 and becomes (3, 0, 0).
    if (into < 0.0f) motion -= plane * into;
  }
  // Not while rising, or a slow upward start could be caught by the ground it has just left.
  if (motion.y <= 0.0f) {
    if (const auto ground = GroundUnder(feet, 2.0f * skin)) {
      StandOn(*ground, feet);
      isGrounded = true;
      motion.y = 0.0f;
      Land(falling);
    }
  }
  transform().SetPosition(feet);
}

void CharacterMotor::Swim(const Wanted& wanted, float dt) {
  const float depth = WaterDepth().value_or(0.0f);
  // The depth over the feet at which the eyes are floatClearance above the surface: 1.5 m for an
  // eyeHeight of 1.65. Being 0.5 m deeper than that makes settle +1 m/s, and its limit of 1.5 is
  // reached at 0.75 m.
  const float floating = eyeHeight - floatClearance;
  Vector3 target = (wanted.swim + up * wanted.rise) * swimSpeed;
  // Left alone the body floats up to the surface and settles there; steered, it does not leave
  // the water by itself: only a kick upwards (jump held) takes it out.
  const float settle = std::clamp((depth - floating) * 2.0f, -1.5f, 1.5f);
  const bool steered = std::abs(wanted.swim.y) >= 0.2f;
  // A steered body dives at its full speed but rises no faster than settle, which is 0 at floating
  // depth.
  if (std::abs(wanted.rise) < 0.1f) target.y = steered ? std::min(target.y, settle) : settle;
  motion = Towards(motion, target, 8.0f * dt);
  // Above floating height (a kick out of the water) the body falls back.
  if (depth < floating - 0.1f) motion.y -= gravity * dt;
  Vector3 feet = transform().position();
  for (const Vector3& plane : Slide(feet, motion * dt, false)) {
    const float into = glm::dot(motion, plane);
    if (into < 0.0f) motion -= plane * into;
  }
  // Kept up to date while swimming, so a body wading into the shallows goes straight over to Walk.
  isGrounded = GroundUnder(feet, 2.0f * skin).has_value();
  transform().SetPosition(feet);
}

// Going down, the collider shrinks at once while bodyHeight, used by the sweeps, eases after it;
// coming up, the collider grows only when bodyHeight is full again. With no room overhead the body
// stays crouched and tries again each step.
void CharacterMotor::Crouch(bool wanted, float dt) {
  if (wanted && !crouched) {
    crouched = true;
    FitCollider(crouchHeight);
  } else if (!wanted && crouched && RoomFor(transform().position(), height)) {
    crouched = false;
  }
  bodyHeight = Towards(bodyHeight, crouched ? crouchHeight : height, crouchRate * dt);
  // The exact comparison works because Towards returns the target itself at the end.
  if (!crouched && bodyHeight == height && capsule && capsule->height != height) FitCollider(height);
}

void CharacterMotor::StepMove(Vector3& feet, const Vector3& travel) {
  Vector3 plain = feet;
  if (Slide(plain, travel, true).empty()) {
    feet = plain;
    return;
  }
  // Something is in the way: the same move a step higher, then down onto what it reached.
  Vector3 raised = feet;
  const auto above = Cast(feet, up, stepHeight + skin, bodyHeight);
  // Under a low ceiling the body is raised only as far as there is room, less the skin.
  const float lift = above ? std::max(0.0f, above->distance - skin) : stepHeight;
  raised.y += lift;
  Slide(raised, travel, true);
  const auto landed = GroundUnder(raised, lift + skin);
  // The raised move counts only if it got further than the plain one and ended at most a step up.
  // From a groundLevel of 1.0 with a stepHeight of 0.4, a surface at 1.3 is taken and one at 1.5
  // refused. Surfaces are compared rather than feet, since a round bottom resting on an edge hangs
  // below the top.
  if (landed && landed->surface - groundLevel <= stepHeight + skin &&
      glm::length(Flat(raised - feet)) > glm::length(Flat(plain - feet)) + 1e-4f) {
    StandOn(*landed, feet);
  } else {
    feet = plain;
  }
}

// Makes up to four sweeps, each stopping a skin short of the contact and going on with what is
// left along the surface. The planes it met are returned: StepMove takes an empty list as a free
// path, Fall and Swim use them to trim motion.
std::vector<Vector3> CharacterMotor::Slide(Vector3& feet, Vector3 travel, bool onGround) {
  std::vector<Vector3> planes;
  const Vector3 intended = travel;
  for (int i = 0; i < 4; ++i) {
    const float length = glm::length(travel);
    if (length < 1e-5f) break;
    const Vector3 direction = travel / length;
    const auto hit = Cast(feet, direction, length + skin, bodyHeight);
    if (!hit) {
      feet += travel;
      break;
    }
    // Not below 0, so a body already closer than the skin is not moved backwards.
    const float advance = std::max(0.0f, hit->distance - skin);
    feet += direction * advance;
    Push(*hit, direction);
    Vector3 normal = hit->normal;
    if (onGround && hit->normal.y < std::cos(glm::radians(slopeLimit))) {
      // Too steep to walk (an edge too: stepping onto it is the step's business): a wall,
      // however it leans.
      normal = Flat(normal);
      // A surface facing straight down has no sideways part, so it counts as a wall square to the
      // travel.
      if (glm::length(normal) < 1e-4f) normal = -Flat(direction);
      if (glm::length(normal) < 1e-4f) break;
      normal = glm::normalize(normal);
    }
    Vector3 rest = direction * (length - advance);
    // Removes the part into the surface: (1, 0, 0) against a normal of (-0.6, 0, 0.8) leaves
    // (0.64, 0, 0.48).
    rest -= normal * glm::dot(rest, normal);
    if (!planes.empty() && glm::dot(rest, planes.back()) < 0.0f) {
      // Between two surfaces (a corner): along the crease they make, or not at all.
      const Vector3 crease = glm::cross(planes.back(), normal);
      rest = glm::length(crease) > 1e-4f ? glm::normalize(crease) * glm::dot(rest, glm::normalize(crease))
                                         : Vector3(0.0f);
    }
    planes.push_back(normal);
    // Ends when the rest no longer leads the way first intended, so a corner stops the body
    // instead of turning it back.
    if (glm::dot(rest, intended) <= 0.0f) break;
    travel = rest;
  }
  return planes;
}

std::optional<CharacterMotor::Footing> CharacterMotor::GroundUnder(const Vector3& feet, float reach) const {
  const auto hit = Cast(feet, -up, reach + skin, bodyHeight);
  if (!hit) return std::nullopt;
  const std::optional<float> surface = Walkable(*hit);
  if (!surface) return std::nullopt;
  // Puts the feet one skin above the contact. A hit at 0.005 lies inside the gap and lifts them by
  // 0.01.
  return Footing{feet - up * (hit->distance - skin), *surface};
}

bool CharacterMotor::OnLevelGround(const Vector3& feet) const {
  // Only where the body rests a skin's width over the level surface it found last (on a slope
  // or an edge the surface touched is not the one under the middle). A move that ended there
  // met nothing on the way, so nothing else reaches under the body.
  if (std::abs(feet.y - (groundLevel + skin)) > 1e-4f) return false;
  const auto hit = physics::Physics::Raycast(feet + up * radius, -up, radius + 2.0f * skin, mask);
  return hit && hit->normal.y > 0.9999f && std::abs(hit->point.y - groundLevel) < 1e-4f;
}

void CharacterMotor::StandOn(const Footing& footing, Vector3& feet) {
  feet = footing.feet;
  groundLevel = footing.surface;
}

std::optional<float> CharacterMotor::Walkable(const physics::RaycastHit& hit) const {
  // The normal's y is the cosine of the slope: a limit of 45 degrees gives 0.71, and flatter
  // ground lies above that.
  const float steepest = std::cos(glm::radians(slopeLimit));
  if (hit.normal.y >= steepest) return hit.point.y;
  if (hit.normal.y <= 0.01f) return std::nullopt;
  // Touching an edge: the surface that counts is the one beyond it, under where it is touched.
  const Vector3 away = Flat(hit.normal);
  if (glm::length(away) < 1e-4f) return std::nullopt;
  // On an edge the normal leans away from the ledge, so 2 cm against it lies over the top surface.
  // The ray starts 6 cm above the contact and ends 6 cm below it.
  const Vector3 origin = hit.point - glm::normalize(away) * 0.02f + up * 0.06f;
  const auto surface = physics::Physics::Raycast(origin, -up, 0.12f, mask);
  if (!surface || surface->normal.y < steepest) return std::nullopt;
  return surface->point.y;
}

std::optional<physics::RaycastHit> CharacterMotor::Cast(const Vector3& feet, const Vector3& direction, float distance,
                                                        float bodyTall) const {
  // With radius 0.4 and bodyTall 1.8 the sphere centres lie 0.4 and 1.4 above the feet.
  return physics::Physics::CapsuleCast(feet + up * radius, feet + up * (bodyTall - radius), radius, direction,
                                       distance, mask);
}

bool CharacterMotor::RoomFor(const Vector3& feet, float bodyTall) const {
  // Raised and narrowed by the skin, so the floor and walls the body already stands against do not
  // count as lack of room.
  const Vector3 bottom = feet + up * (radius + skin);
  return physics::Physics::OverlapCapsule(bottom, feet + up * (bodyTall - radius), radius - skin, mask).empty();
}

void CharacterMotor::Push(const physics::RaycastHit& hit, const Vector3& direction) const {
  physics::Rigidbody* body = hit.rigidbody;
  const Vector3 along = Flat(direction);
  if (!body || body->isKinematic || !(pushPower > 0.0f) || glm::length(along) < 1e-4f) return;
  // At least 1, so a body held up by a crate, with hardly any speed of its own, still pushes it.
  const float speed = std::max(1.0f, groundSpeed());
  body->AddForce(glm::normalize(along) * (pushPower * speed * engine::Time::deltaTime()),
                 physics::ForceMode::Impulse);
}

// Keeps the hardest landing when more than one step of a frame lands.
void CharacterMotor::Land(float speed) { landedSpeed = std::max(landedSpeed, speed); }

void CharacterMotor::FitCollider(float bodyTall) const {
  if (!capsule) return;
  capsule->radius = radius;
  capsule->height = bodyTall;
  // Half the height keeps the capsule's bottom at the feet whether crouched or standing.
  capsule->center = Vector3(0.0f, bodyTall * 0.5f, 0.0f);
  capsule->Refresh();
}

}  // namespace fps
