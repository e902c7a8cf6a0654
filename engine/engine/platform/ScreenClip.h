#pragma once
// Cuts a convex polygon to the screen rectangle, carrying texture
// coordinates along, so that drawers hand the renderer only what is visible.
#include <glm/glm.hpp>

namespace engine {

struct ClippedVertex {
  glm::vec2 position;
  glm::vec2 uv;
};

class ScreenClip {
 public:
  static constexpr int kMaxInput = 4;
  // Each of the four edges adds at most one corner.
  static constexpr int kMaxVertices = kMaxInput + 4;

  // Clips `in` (n <= kMaxInput corners, convex, either winding) to
  // [0, size.x] x [0, size.y]. Writes the corners to `out` (kMaxVertices
  // room) and returns how many; fewer than 3 means nothing is visible.
  static int Clip(const ClippedVertex* in, int n, glm::vec2 size, ClippedVertex* out);
};

}  // namespace engine
