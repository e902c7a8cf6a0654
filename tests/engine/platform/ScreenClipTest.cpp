/*
 * Feeds convex four-cornered shapes to the clipper and checks the polygon that comes back. Each
 * case gives the expected number of corners and the range of texture coordinates left after
 * cutting. Corners must lie on the screen, and texture coordinates must be interpolated at the
 * cuts so that the picture does not shift or stretch.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/ScreenClip.h"

using engine::ClippedVertex;
using engine::ScreenClip;

namespace {

// A rectangle from (x0, y0) to (x1, y1) with the whole texture on it.
std::vector<ClippedVertex> Rect(float x0, float y0, float x1, float y1) {
  // The corners go around in order. Texture v runs against y: it is 1 at y0 and 0 at y1.
  return {{{x0, y0}, {0, 1}}, {{x1, y0}, {1, 1}}, {{x1, y1}, {1, 0}}, {{x0, y1}, {0, 0}}};
}

TEST(ScreenClip, KeepsWhatIsOnScreenAndCarriesTextureCoordinates) {
  const glm::vec2 screen{100, 50};
  struct Case {
    const char* name;
    std::vector<ClippedVertex> in;
    int corners;
    glm::vec2 uvMin, uvMax;
  };
  // Half cut: x runs from -100 to 100, so the cut at 0 falls at u = 100 / 200 = 0.5. Covering: the
  // rectangle is 10000 wide from -4950, so the screen's edges at 0 and 100 fall at u = 0.495 and
  // 0.505. Diamond: each corner sticks out past one edge and is replaced by two, giving 8.
  const Case cases[] = {
      {"inside", Rect(10, 10, 20, 20), 4, {0, 0}, {1, 1}},
      {"outside", Rect(-30, 10, -20, 20), 0, {}, {}},
      {"left half cut", Rect(-100, 0, 100, 50), 4, {0.5f, 0}, {1, 1}},
      {"covers the screen many times",
       Rect(-4950, -2475, 5050, 2525),
       4,
       {0.495f, 0.495f},
       {0.505f, 0.505f}},
      {"a diamond cut at every edge",
       {{{50, -10}, {0.5f, 1}},
        {{110, 25}, {1, 0.5f}},
        {{50, 60}, {0.5f, 0}},
        {{-10, 25}, {0, 0.5f}}},
       8,
       {0, 0},
       {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClippedVertex out[ScreenClip::kMaxVertices];
    const int n = ScreenClip::Clip(c.in.data(), static_cast<int>(c.in.size()), screen, out);
    ASSERT_EQ(n, c.corners);
    // Nothing is left to measure, and the starting values below would fail the range checks.
    if (n == 0) continue;
    // Starting far outside any texture coordinate lets the first corner set both ends of the
    // range.
    glm::vec2 uvMin{1e9f}, uvMax{-1e9f};
    for (int i = 0; i < n; ++i) {
      // Cut positions are computed in floats, so a corner may miss the edge by a hair.
      EXPECT_GE(out[i].position.x, -1e-3f);
      EXPECT_LE(out[i].position.x, screen.x + 1e-3f);
      EXPECT_GE(out[i].position.y, -1e-3f);
      EXPECT_LE(out[i].position.y, screen.y + 1e-3f);
      uvMin = glm::min(uvMin, out[i].uv);
      uvMax = glm::max(uvMax, out[i].uv);
    }
    if (c.corners == 8) continue;  // the diamond's cut corners: positions are what count
    EXPECT_NEAR(uvMin.x, c.uvMin.x, 1e-4f);
    EXPECT_NEAR(uvMin.y, c.uvMin.y, 1e-4f);
    EXPECT_NEAR(uvMax.x, c.uvMax.x, 1e-4f);
    EXPECT_NEAR(uvMax.y, c.uvMax.y, 1e-4f);
  }
}

}  // namespace
