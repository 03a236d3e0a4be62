/*
 * Draws numbers from one shared generator that starts at seed 0, so the same seed and calls repeat
 * a sequence.
 */
#include "platform/engine/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& Generator() {
  static std::mt19937 generator(0);
  return generator;
}
}  // namespace

void Random::Seed(unsigned seed) { Generator().seed(seed); }

float Random::Range(float min, float max) {
  return std::uniform_real_distribution<float>(min, max)(Generator());
}

int Random::Range(int min, int max) {
  // An empty range gives min without advancing the generator; Range(0, 3) draws 0, 1 or 2.
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine
