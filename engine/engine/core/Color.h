/*
 * A plain float colour whose arithmetic works per channel, alpha included, and doesn't clamp.
 * Values outside 0 to 1 survive until ToByte.
 */
#pragma once
// RGBA as floats, 1 = full; stored as given, clamped only when drawn.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // 8-bit components divided by 255 (alpha too).
  static constexpr Color FromBytes(float r, float g, float b, float a) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  bool operator==(const Color&) const = default;
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // t isn't limited: from 0 to 1 at t = 1.5 a channel becomes 1.5.
  static Color Lerp(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  // NaN draws as 0.
  static uint8_t ToByte(float v) {
    // Written as a negation because comparisons with NaN are false, so NaN leaves here along with
    // zero and negatives.
    if (!(v > 0.f)) return 0;
    // Rounds to nearest: 0.5 gives 127.5, which becomes 128.
    return static_cast<uint8_t>(std::lround(std::min(v, 1.f) * 255.f));
  }
};

}  // namespace engine
