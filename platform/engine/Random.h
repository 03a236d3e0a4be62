#pragma once

namespace engine {

// The engine's one random source, seeded from the command line so headless runs repeat.
class Random {
 public:
  static void Seed(unsigned seed);
  // A float in [min, max].
  static float Range(float min, float max);
  // An integer in [min, max), as level scripts expect of an index range.
  static int Range(int min, int max);
  static float value();
};

}  // namespace engine
