#pragma once
// Seedable random numbers; one generator for the whole run.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [min, max].
  static float Range(float min, float max);

 private:
  static std::mt19937_64& Engine();
};

}  // namespace engine
