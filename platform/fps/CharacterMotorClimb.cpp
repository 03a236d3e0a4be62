// The body's climb onto a ledge: a set movement, not a simulation, since hands on a ledge do
// not slide the way feet on the ground do.
#include <algorithm>

#include "platform/fps/CharacterMotor.h"
#include "platform/fps/PlayerVitals.h"

namespace fps {
namespace {

// Of the climb's time, the share spent pulling up before the body moves on over the edge.
constexpr float riseShare = 0.65f;

float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

}  // namespace

void CharacterMotor::ClimbOnto(const engine::Vector3& feetOnTop, float seconds) {
  if (climb || (vitals && vitals->dead())) return;
  motion = engine::Vector3(0.0f);
  climb = Climb{transform().position(), feetOnTop, std::max(seconds, 0.05f)};
}

void CharacterMotor::AdvanceClimb(float dt) {
  climb->elapsed += dt;
  const float t = std::min(1.0f, climb->elapsed / climb->seconds);
  engine::Vector3 feet = climb->from;
  // Up first, a little towards the wall as the arms pull; then over the edge onto the top.
  const float rise = EaseOut(std::min(1.0f, t / riseShare));
  const float over = t <= riseShare ? 0.15f * rise : 0.15f + 0.85f * EaseOut((t - riseShare) / (1.0f - riseShare));
  feet.y = climb->from.y + (climb->to.y - climb->from.y) * rise;
  feet.x = climb->from.x + (climb->to.x - climb->from.x) * over;
  feet.z = climb->from.z + (climb->to.z - climb->from.z) * over;
  transform().SetPosition(feet);
  if (t < 1.0f) return;
  climb.reset();
  Teleport(feet);
}

}  // namespace fps
