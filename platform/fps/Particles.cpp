#include "platform/fps/Particles.h"

#include <cmath>
#include <random>

#include "platform/engine/World.h"
#include "platform/fps/ParticlePool.h"

namespace fps {
namespace {

using engine::Color;
using engine::Vector3;

// Effects draw from a source of their own, so the look of a blast never changes what the
// game's seeded random source gives its rules.
std::minstd_rand& Dice() {
  // A fixed seed, so each run starts from the same sequence.
  static std::minstd_rand dice(20240601u);
  return dice;
}

// Equal bounds are fine and give that value, as with the flash's speed of 0 to 0.
float Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(Dice()); }

Vector3 AnyDirection() {
  // Uniform on the sphere: a height, and an angle round it.
  const float y = Between(-1.0f, 1.0f);
  const float angle = Between(0.0f, 6.2831853f);
  const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
  return Vector3(ring * std::cos(angle), y, ring * std::sin(angle));
}

// Around `direction` within `spread` (0 a line, 1 about a hemisphere); all round without one.
Vector3 Around(const Vector3& direction, float spread) {
  const float length = glm::length(direction);
  // A zero or NaN direction ends up here, since the negated test is true for both.
  if (!(length > 1e-6f)) return AnyDirection();
  // The offset has length `spread`, so at 0.8 it turns the heading by at most about 53 degrees. At
  // 1 it can cancel the direction almost exactly, which is why the sum's length is tested before
  // dividing.
  const Vector3 scattered = direction / length + AnyDirection() * spread;
  const float scatteredLength = glm::length(scattered);
  return scatteredLength > 1e-6f ? scattered / scatteredLength : direction / length;
}

// How a kind looks: colours, sizes, life, flight.
struct Look {
  // LookOf fills these fields by position, so a change of order here has to be repeated in each of
  // its tables.
  engine::Primitive shape;
  Color startColor, endColor;
  float startSize[2], endSize[2];  // ranges, metres
  float lifetime[2];
  float speed[2];
  float spread;  // about the direction
  float rise;    // added upward share of the flight direction
  float gravity, drag, stretch;
  float delay;  // the longest wait before a piece shows; each waits a share of it
};

const Look& LookOf(Particles::Kind kind) {
  using P = engine::Primitive;
  static const Look spark{P::Box, {6.0f, 3.6f, 1.4f, 1.0f}, {2.5f, 0.6f, 0.1f, 0.0f}, {0.05f, 0.08f},
                          {0.02f, 0.04f}, {0.25f, 0.55f}, {6.0f, 14.0f}, 0.8f, 0.2f, 1.0f, 0.4f, 0.035f, 0.0f};
  // Pale and thin, growing fast: a puff of the ground kicked up, not a clod hanging in the air.
  static const Look dust{P::Sphere, {0.78f, 0.68f, 0.54f, 0.45f}, {0.84f, 0.77f, 0.66f, 0.0f}, {0.06f, 0.12f},
                         {0.6f, 1.0f}, {0.6f, 1.1f}, {1.0f, 3.0f}, 1.0f, 0.1f, 0.15f, 2.5f, 0.0f, 0.0f};
  // A mist that swells: big enough to read as a hit on a man twenty metres off.
  static const Look blood{P::Sphere, {0.55f, 0.02f, 0.02f, 0.95f}, {0.35f, 0.0f, 0.0f, 0.0f}, {0.05f, 0.09f},
                          {0.16f, 0.26f}, {0.3f, 0.6f}, {1.5f, 4.0f}, 0.5f, 0.1f, 1.0f, 1.0f, 0.02f, 0.0f};
  static const Look smoke{P::Sphere, {0.07f, 0.065f, 0.06f, 0.7f}, {0.20f, 0.19f, 0.18f, 0.0f}, {0.8f, 1.2f},
                          {2.4f, 3.6f}, {3.0f, 5.0f}, {0.6f, 2.4f}, 1.0f, 0.6f, -0.05f, 1.0f, 0.0f, 0.3f};
  static const Look fireball{P::Sphere, {4.5f, 1.7f, 0.35f, 0.95f}, {0.35f, 0.08f, 0.03f, 0.0f}, {1.2f, 1.6f},
                             {2.6f, 3.6f}, {0.5f, 0.9f}, {2.0f, 6.0f}, 1.0f, 0.4f, -0.15f, 3.0f, 0.0f, 0.0f};
  static const Look flash{P::Sphere, {8.0f, 7.0f, 4.0f, 0.85f}, {4.0f, 2.0f, 0.5f, 0.0f}, {0.6f, 0.7f},
                          {1.3f, 1.5f}, {0.06f, 0.09f}, {0.0f, 0.0f}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  switch (kind) {
    case Particles::Kind::Spark: return spark;
    case Particles::Kind::Dust: return dust;
    case Particles::Kind::Blood: return blood;
    case Particles::Kind::Smoke: return smoke;
    case Particles::Kind::Fireball: return fireball;
    case Particles::Kind::Flash: return flash;
  }
  return dust;
}

}  // namespace

void Particles::Emit(const Piece& piece) {
  if (!engine::World::exists()) return;
  ParticlePool::Current().Emit(piece);
}

void Particles::Emit(Kind kind, const Vector3& position, const Vector3& direction, int count, float scale) {
  // The scale test also turns away NaN; a negative scale would give NaN from the square root
  // below.
  if (!engine::World::exists() || count <= 0 || !(scale > 0.0f)) return;
  const Look& look = LookOf(kind);
  ParticlePool& pool = ParticlePool::Current();
  for (int i = 0; i < count; ++i) {
    Piece piece;
    piece.shape = look.shape;
    piece.position = position;
    // The upward share is added to a unit heading: a level one with a rise of 0.6 climbs at about
    // 31 degrees.
    Vector3 heading = Around(direction, look.spread) + Vector3(0.0f, look.rise, 0.0f);
    // A downward heading can cancel the rise; what is left is then too short to normalize and
    // stays as it is.
    if (glm::length(heading) > 1e-6f) heading = glm::normalize(heading);
    // Speed grows more slowly than size: a scale of 4 makes pieces four times as large but only
    // twice as fast.
    piece.velocity = heading * Between(look.speed[0], look.speed[1]) * std::sqrt(scale);
    piece.startColor = look.startColor;
    piece.endColor = look.endColor;
    piece.startSize = Between(look.startSize[0], look.startSize[1]) * scale;
    piece.endSize = Between(look.endSize[0], look.endSize[1]) * scale;
    // Larger effects last longer, twice as long at a scale of 4, but small ones keep their full
    // life so they do not vanish too soon.
    piece.lifetime = Between(look.lifetime[0], look.lifetime[1]) * (scale > 1.0f ? std::sqrt(scale) : 1.0f);
    piece.gravity = look.gravity;
    piece.drag = look.drag;
    piece.stretch = look.stretch;
    piece.delay = Between(0.0f, look.delay);
    pool.Emit(piece);
  }
}

int Particles::LiveCount() {
  // Asks for the existing pool, so that counting does not create one.
  const ParticlePool* pool = engine::World::exists() ? ParticlePool::Existing() : nullptr;
  return pool ? pool->LiveCount() : 0;
}

}  // namespace fps
