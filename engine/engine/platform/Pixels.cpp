/*
 * Both operations read the input through At and return a new picture, or a plain copy when there
 * is nothing to do. Orient moves each pixel to its new place; ScaleDown averages blocks of source
 * pixels.
 */
#include "engine/platform/Pixels.h"

#include <algorithm>
#include <cmath>

namespace engine {

Pixels PixelOps::Orient(const Pixels& in, int orientation) {
  if (orientation < 2 || orientation > 8) return in;
  const bool swap = orientation >= 5;  // 5..8 turn a quarter
  // The target takes its swapped sides before any pixel moves. For orientation 6, a 4 x 2 picture
  // becomes 2 x 4 and its top-left pixel lands at (1, 0), the top right.
  Pixels out(swap ? in.height : in.width, swap ? in.width : in.height);
  const int w = in.width, h = in.height;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int ox = x, oy = y;
      switch (orientation) {
        case 2:
          ox = w - 1 - x;
          break;  // mirrored
        case 3:
          ox = w - 1 - x;
          oy = h - 1 - y;
          break;  // upside down
        case 4:
          oy = h - 1 - y;
          break;  // mirrored upside down
        case 5:
          ox = y;
          oy = x;
          break;  // transposed
        case 6:
          ox = h - 1 - y;
          oy = x;
          break;  // turned clockwise
        case 7:
          ox = h - 1 - y;
          oy = w - 1 - x;
          break;  // transversed
        case 8:
          ox = y;
          oy = w - 1 - x;
          break;  // turned anticlockwise
        default:
          break;
      }
      std::copy_n(in.At(x, y), 4, out.At(ox, oy));
    }
  return out;
}

Pixels PixelOps::ScaleDown(const Pixels& in, int maxSide, int64_t maxPixels) {
  // Capped at 1, so nothing is enlarged. For 4000 x 3000 with maxSide 2000, f is 0.5, or 3 million
  // pixels; a maxPixels of 1 million lowers it to about 0.289, giving 1154 x 866.
  double f = std::min(1.0, static_cast<double>(maxSide) / std::max(in.width, in.height));
  const double pixels = static_cast<double>(in.width) * in.height;
  if (pixels * f * f > static_cast<double>(maxPixels))
    f = std::sqrt(static_cast<double>(maxPixels) / pixels);
  if (f >= 1.0) return in;
  // Rounding down keeps within the limits; the minimum of 1 keeps a very thin picture from
  // vanishing.
  Pixels out(std::max(1, static_cast<int>(std::floor(in.width * f))),
             std::max(1, static_cast<int>(std::floor(in.height * f))));
  const double sx = static_cast<double>(in.width) / out.width;
  const double sy = static_cast<double>(in.height) / out.height;
  for (int y = 0; y < out.height; ++y) {
    const int y0 = static_cast<int>(y * sy);
    // A block ends where the next begins, and covers at least one row so that n is not zero.
    const int y1 = std::max(y0 + 1, std::min(in.height, static_cast<int>((y + 1) * sy)));
    for (int x = 0; x < out.width; ++x) {
      const int x0 = static_cast<int>(x * sx);
      const int x1 = std::max(x0 + 1, std::min(in.width, static_cast<int>((x + 1) * sx)));
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int v = y0; v < y1; ++v)
        for (int u = x0; u < x1; ++u) {
          const uint8_t* p = in.At(u, v);
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      const uint64_t n = static_cast<uint64_t>(x1 - x0) * (y1 - y0);
      uint8_t* o = out.At(x, y);
      // Adding n / 2 rounds to nearest: a sum of 7 over 4 pixels gives 2.
      for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace engine
