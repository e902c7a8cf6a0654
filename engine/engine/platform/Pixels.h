#pragma once
// A decoded picture: RGBA bytes, rows from the top, and the few operations a
// picture brought in from outside needs before it is used.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4

  Pixels() = default;
  Pixels(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

class PixelOps {
 public:
  // Turns a picture as its EXIF orientation (1..8) says it is to be seen;
  // other values leave it as it is.
  static Pixels Orient(const Pixels& in, int orientation);
  // Scales down, keeping the aspect, so neither side exceeds `maxSide` and the
  // pixels stay within `maxPixels`; averages the source pixels each target
  // pixel covers. A picture within both comes back unchanged.
  static Pixels ScaleDown(const Pixels& in, int maxSide, int64_t maxPixels);
};

}  // namespace engine
