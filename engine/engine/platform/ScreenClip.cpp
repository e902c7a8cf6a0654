#include "engine/platform/ScreenClip.h"

#include <algorithm>

namespace engine {

int ScreenClip::Clip(const ClippedVertex* in, int n, glm::vec2 size, ClippedVertex* out) {
  ClippedVertex a[kMaxVertices], b[kMaxVertices];
  n = std::clamp(n, 0, kMaxInput);
  std::copy(in, in + n, a);
  ClippedVertex* src = a;
  ClippedVertex* dst = b;
  // Signed distance inside each edge: x >= 0, x <= w, y >= 0, y <= h.
  for (int edge = 0; edge < 4 && n > 0; ++edge) {
    auto inside = [&](const ClippedVertex& v) {
      switch (edge) {
        case 0:
          return v.position.x;
        case 1:
          return size.x - v.position.x;
        case 2:
          return v.position.y;
        default:
          return size.y - v.position.y;
      }
    };
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const ClippedVertex& prev = src[(i + n - 1) % n];
      const ClippedVertex& cur = src[i];
      const float dp = inside(prev), dc = inside(cur);
      // Room is only short for a self-crossing input; what is cut then is lost.
      if ((dp >= 0.f) != (dc >= 0.f) && m < kMaxVertices) {
        const float t = dp / (dp - dc);
        dst[m++] = {prev.position + (cur.position - prev.position) * t,
                    prev.uv + (cur.uv - prev.uv) * t};
      }
      if (dc >= 0.f && m < kMaxVertices) dst[m++] = cur;
    }
    std::swap(src, dst);
    n = m;
  }
  std::copy(src, src + n, out);
  return n;
}

}  // namespace engine
