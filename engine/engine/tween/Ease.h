/*
 * Evaluates each curve directly from its formula, without state. Input is not clamped, so callers
 * keep t within [0, 1].
 */
#pragma once
// Easing curves: progress in [0, 1] to eased progress, 0 -> 0 and 1 -> 1.
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

enum class Ease : uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
};

inline float EaseValue(Ease ease, float t) {
  constexpr float kHalfPi = std::numbers::pi_v<float> / 2.f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.f - t);
    case Ease::InOutQuad:
      // The halves meet at 0.5; t = 0.75 gives -1 + 2.5 * 0.75 = 0.875.
      return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      // Shifts the cube to end at 1: t = 0.5 gives -0.125 + 1 = 0.875.
      float u = t - 1.f;
      return u * u * u + 1.f;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.f * t * t * t;
      float u = 2.f * t - 2.f;
      return 0.5f * u * u * u + 1.f;
    }
    case Ease::InSine:
      return 1.f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return 0.5f * (1.f - std::cos(t * 2.f * kHalfPi));
  }
  // Reached only by a value outside the enumerators, which is treated as linear.
  return t;
}

}  // namespace engine
