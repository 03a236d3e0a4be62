/*
 * Keeps one list of running shakes for the whole program: Add appends an entry stamped with game
 * time, and Offset first drops the finished ones, then sums the rest for the given position.
 */
#include "platform/fps/CameraShake.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Time.h"

namespace fps {
namespace {

struct Shake {
  engine::Vector3 source;
  float strength;
  float radius;
  float seconds;
  double started;
};

std::vector<Shake>& Shakes() {
  static std::vector<Shake> shakes;
  return shakes;
}

}  // namespace

void CameraShake::Add(const engine::Vector3& source, float strength, float radius, float seconds) {
  // The negated tests refuse NaN as well as zero and below; radius and seconds are divisors in
  // Offset.
  if (!(strength > 0.0f) || !(radius > 0.0f) || !(seconds > 0.0f)) return;
  Shakes().push_back({source, strength, radius, seconds, engine::Time::timeAsDouble()});
}

engine::Vector3 CameraShake::Offset(const engine::Vector3& position) {
  const double now = engine::Time::timeAsDouble();
  auto& shakes = Shakes();
  // A start later than now means the clock went back; such a shake would have a negative age.
  std::erase_if(shakes, [now](const Shake& s) { return now - s.started >= s.seconds || now < s.started; });
  engine::Vector3 offset{0.0f};
  for (const Shake& s : shakes) {
    const float nearness = 1.0f - std::min(1.0f, glm::length(position - s.source) / s.radius);
    if (nearness <= 0.0f) continue;
    const float age = static_cast<float>(now - s.started);
    const float fade = 1.0f - age / s.seconds;
    // Strength 2 at half the radius and half the time gives 2 * 0.5 * 0.25 = 0.25 degrees.
    const float amplitude = s.strength * nearness * fade * fade;
    // Three incommensurate frequencies, so the shake never settles into a visible rhythm.
    offset += amplitude * engine::Vector3(std::sin(age * 47.0f), std::sin(age * 37.0f + 1.3f), 0.5f * std::sin(age * 29.0f + 2.1f));
  }
  return offset;
}

void CameraShake::Clear() { Shakes().clear(); }

}  // namespace fps
