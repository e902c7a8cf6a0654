/*
 * Draws from one shared generator, seeded from the system's random device on first use; Seed
 * restarts it for a repeatable sequence.
 */
#include "engine/core/Random.h"

namespace engine {

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the - 1: Range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Engine());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(Engine());
}

}  // namespace engine
