/*
 * Maps a UI object's corners through its root canvas into an upright pixel rectangle, which tests
 * then compare for size, overlap and staying on screen.
 */
#pragma once
// Where a UI object lands on the screen, in pixels, for layout checks.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace e2e {

struct ScreenRect {
  glm::vec2 lo, hi;
  glm::vec2 Size() const { return hi - lo; }
  // Strict comparisons: rectangles that only share an edge, such as x 0..10 and 10..20, do not
  // overlap.
  bool Overlaps(const ScreenRect& o) const {
    return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
  }
  bool Inside(glm::vec2 screen) const {
    return lo.x >= 0 && lo.y >= 0 && hi.x <= screen.x && hi.y <= screen.y;
  }
};

inline ScreenRect RectOnScreen(engine::SceneObject* o) {
  auto corners = o->GetComponent<engine::RectTransform>()->WorldCorners();
  engine::Affine2 toScreen;
  EXPECT_TRUE(o->GetComponentInParent<engine::Canvas>()->RootCanvas()->WorldToScreen(toScreen));
  // Two opposite corners; min and max below keep lo under hi even if the mapping flips an axis.
  glm::vec2 a = toScreen.Apply(glm::vec2(corners[0])), b = toScreen.Apply(glm::vec2(corners[2]));
  return {glm::min(a, b), glm::max(a, b)};
}

}  // namespace e2e
