/*
 * Checks how anchors, pivot, anchored position and size delta turn into rectangles and world
 * corners, and how a parent's change reaches its descendants. The fixture builds a small tree in
 * the headless world with round numbers, so the expected corners can be worked out by hand. An
 * anchor is a fraction of the parent's rectangle, and a size is the span between the two anchors
 * plus the size delta. No frame is stepped: results are read straight after the setters.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "support/HeadlessFixture.h"

using namespace engine;
using testing_support::HeadlessTest;

namespace {

void ExpectVec(glm::vec2 a, glm::vec2 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

class RectTransforms : public HeadlessTest {
 protected:
  // A 400 x 200 parent whose lower-left corner is at the world origin.
  RectTransform* MakeParent() {
    auto* p = world.Create("parent")->AddComponent<RectTransform>();
    // With the pivot at the lower-left corner the local origin is that corner too, so an anchor of
    // (1, 1) means world (400, 200).
    p->SetPivot({0, 0});
    p->SetSizeDelta({400, 200});
    return p;
  }
  // A new rectangle keeps the place of the transform it replaces; start from
  // the anchors instead.
  RectTransform* MakeChild(RectTransform* parent) {
    auto* rt = world.Create("child", parent->OwnerPtr())->AddComponent<RectTransform>();
    rt->SetAnchoredPosition({0, 0});
    return rt;
  }
};

// Counts the size callbacks of its object. Attach it after the setup, or the setup's own size
// changes could enter the count.
class SizeProbe : public Component {
 public:
  int calls = 0;
  void OnRectSizeChanged() override { ++calls; }
};

}  // namespace

TEST_F(RectTransforms, AnchorsOffsetsAndPivotGiveRectAndWorldCorners) {
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect rect;                     // local, relative to the pivot
    glm::vec2 worldMin, worldMax;  // lower-left and upper-right world corners
  };
  // In the upper-right case the anchor is at (400, 200), the offset puts the pivot at (395, 195),
  // and a 20 x 10 rectangle ending there starts at (375, 185). In the full stretch the size is 400
  // - 20 by 200 - 40, centred on (200, 100).
  const Case cases[] = {
      {"centred fixed size",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {100, 50},
       {-50, -25, 100, 50},
       {150, 75},
       {250, 125}},
      {"lower-left corner, pivot lower-left",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {30, 40},
       {0, 0, 30, 40},
       {10, 20},
       {40, 60}},
      {"upper-right corner, pivot upper-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-5, -5},
       {20, 10},
       {-20, -10, 20, 10},
       {375, 185},
       {395, 195}},
      {"full stretch with insets",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-20, -40},
       {-190, -80, 380, 160},
       {10, 20},
       {390, 180}},
      {"horizontal stretch, fixed height at bottom",
       {0, 0},
       {1, 0},
       {.5f, 0},
       {0, 5},
       {0, 30},
       {-200, 0, 400, 30},
       {0, 5},
       {400, 35}},
      {"negative size shows as inverted rect",
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {0, 0},
       {-10, 10},
       {0, 0, -10, 10},
       {190, 100},
       {200, 110}},
  };
  for (const Case& c : cases) {
    RectTransform* parent = MakeParent();
    RectTransform* rt = MakeChild(parent);
    rt->SetAnchorMin(c.anchorMin);
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchored);
    EXPECT_EQ(rt->Rect(), c.rect) << c.name;
    auto corners = rt->WorldCorners();
    // Corners 0 and 2 are opposite each other, but a negative size can swap their sides, so they
    // are sorted per axis first.
    glm::vec2 lo = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2]));
    glm::vec2 hi = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]));
    ExpectVec(lo, c.worldMin, c.name);
    ExpectVec(hi, c.worldMax, c.name);
    // Offsets describe the same rectangle as anchored position and size delta.
    glm::vec2 omin = rt->OffsetMin(), omax = rt->OffsetMax();
    // Raising the lower-left offset must leave the upper-right one alone: in the centred case
    // (-50, -25) becomes (-49, -23) while (50, 25) stays, which leaves 99 x 48.
    rt->SetOffsetMin(omin + glm::vec2(1, 2));
    rt->SetOffsetMax(omax);
    ExpectVec(rt->OffsetMin(), omin + glm::vec2(1, 2), c.name);
    ExpectVec(rt->OffsetMax(), omax, c.name);
  }
}

TEST_F(RectTransforms, StretchedChildrenFollowTheParentAndHearOfSizeChanges) {
  RectTransform* parent = MakeParent();
  auto* parentProbe = parent->Owner().AddComponent<SizeProbe>();
  RectTransform* stretched = MakeChild(parent);
  stretched->SetAnchorMin({0, 0});
  stretched->SetAnchorMax({1, 1});
  stretched->SetSizeDelta({0, 0});
  auto* stretchedProbe = stretched->Owner().AddComponent<SizeProbe>();
  RectTransform* grandchild = MakeChild(stretched);
  grandchild->SetAnchorMin({1, 1});
  grandchild->SetAnchorMax({1, 1});
  RectTransform* fixed = MakeChild(parent);
  fixed->SetAnchorMin({1, 0});
  fixed->SetAnchorMax({1, 0});
  auto* fixedProbe = fixed->Owner().AddComponent<SizeProbe>();

  // The stretched child spans the parent, so it changes size with it. The fixed child's anchors
  // coincide, so its size is its size delta alone: it moves without a callback.
  parent->SetSizeDelta({600, 300});
  EXPECT_EQ(parentProbe->calls, 1);
  EXPECT_EQ(stretchedProbe->calls, 1);
  EXPECT_EQ(fixedProbe->calls, 0);
  EXPECT_EQ(stretched->Rect().Size(), glm::vec2(600, 300));
  // Corner-anchored objects move with the corner.
  ExpectVec(glm::vec2(fixed->Position()), {600, 0}, "fixed at lower-right");
  ExpectVec(glm::vec2(grandchild->Position()), {600, 300}, "grandchild at upper-right");

  parent->SetSizeDelta({600, 300});  // no change, no call
  EXPECT_EQ(parentProbe->calls, 1);
}

TEST_F(RectTransforms, WorldPositionMovesTheAnchoredPosition) {
  RectTransform* parent = MakeParent();
  parent->SetLocalScale({2, 2, 1});
  parent->SetLocalPosition({100, 0, 0});
  RectTransform* piece = MakeChild(parent);
  piece->SetAnchorMin({0, 0});
  piece->SetAnchorMax({0, 0});
  // The parent's offset and scale are undone first: ((300 - 100) / 2, 100 / 2) gives (100, 50),
  // measured from the anchor at the parent's lower-left corner.
  piece->SetPosition({300, 100, 0});
  ExpectVec(piece->AnchoredPosition(), {100, 50}, "anchored from world");
  ExpectVec(glm::vec2(piece->Position()), {300, 100}, "stays where set");
  // Re-anchoring keeps the anchored offset, so the piece moves with its anchor.
  piece->SetAnchorMin({1, 1});
  piece->SetAnchorMax({1, 1});
  ExpectVec(glm::vec2(piece->Position()), {100 + 2 * (400 + 100), 2 * (200 + 50)}, "after anchors");
}

TEST_F(RectTransforms, EdgeInsetsAndSizeWithCurrentAnchors) {
  RectTransform* parent = MakeParent();
  RectTransform* rt = MakeChild(parent);
  // Each call settles one axis. From the top, 200 - 10 puts the upper edge at 190 and the lower at
  // 140; from the left, the edges are 20 and 120.
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 50);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 20, 100);
  auto c = rt->WorldCorners();
  ExpectVec(glm::vec2(c[0]), {20, 140}, "lower-left");
  ExpectVec(glm::vec2(c[2]), {120, 190}, "upper-right");

  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 0});
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  EXPECT_FLOAT_EQ(rt->Rect().width, 300);
  // The anchors now span the parent's full 400, so a width of 300 needs a size delta of 300 - 400.
  EXPECT_FLOAT_EQ(rt->SizeDelta().x, -100);
}

TEST_F(RectTransforms, ReplacingATransformKeepsThePlace) {
  auto* o = world.Create("o");
  o->GetTransform().SetLocalPosition({5, 6, 7});
  auto* rt = o->AddComponent<RectTransform>();
  // The depth of 7 must survive as well, although the anchored position holds only x and y.
  EXPECT_EQ(rt->LocalPosition(), glm::vec3(5, 6, 7));
  ExpectVec(rt->AnchoredPosition(), {5, 6}, "anchored under no rect parent");
}
