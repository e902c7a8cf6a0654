/*
 * Checks the layout pass: groups place and size children, fitters size their own rectangle, and
 * repeated rebuild requests end in one run. Stub components stand at both ends, one reporting
 * fixed sizes to the groups and one counting the calls it gets as a controller. Changes take
 * effect when the layout stage runs, so the results are read after a step.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/HeadlessFixture.h"

using namespace engine;
using testing_support::HeadlessTest;

namespace {

// A child asking for fixed sizes.
class Fixed : public Component, public ILayoutElement {
 public:
  // The -1 default asks for no share of spare room: in the first row of the placement test the
  // child of 50 stays at 50 with 90 units left over.
  glm::vec2 min{0, 0}, preferred{0, 0}, flexible{-1, -1};
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float MinWidth() const override { return min.x; }
  float PreferredWidth() const override { return preferred.x; }
  float FlexibleWidth() const override { return flexible.x; }
  float MinHeight() const override { return min.y; }
  float PreferredHeight() const override { return preferred.y; }
  float FlexibleHeight() const override { return flexible.y; }
};

// Changes no size itself, so its two counts tell only how often the layout pass came by on each
// axis.
class CountingController : public Component, public ILayoutController {
 public:
  int horizontal = 0, vertical = 0;
  void SetLayoutHorizontal() override { ++horizontal; }
  void SetLayoutVertical() override { ++vertical; }
};

class Layouts : public HeadlessTest {
 protected:
  RectTransform* Panel(glm::vec2 size) {
    auto* rt = world.Create("panel")->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    return rt;
  }
  RectTransform* Child(RectTransform* parent, const std::string& name, glm::vec2 preferred) {
    auto* o = world.Create(name, parent->OwnerPtr());
    auto* rt = o->AddComponent<RectTransform>();
    o->AddComponent<Fixed>()->preferred = preferred;
    return rt;
  }
  // The child's rectangle in the parent's rect space, from its lower-left corner.
  static Rect InParent(RectTransform* child) {
    // Adds the child's lower-left corner to its position without turning or scaling it, so it
    // holds only for children with no rotation and a scale of 1. Positions are relative to the
    // parent's pivot: with a parent of height 84 and its pivot at the top, Min().y is -84, and a
    // bottom edge at -36 comes out as 48.
    Rect pr = child->ParentRect();
    auto c = child->LocalCorners();
    glm::vec2 lo = glm::vec2(child->LocalPosition()) + glm::vec2(c[0]) - pr.Min();
    return {lo.x, lo.y, child->Rect().width, child->Rect().height};
  }
};

}  // namespace

TEST_F(Layouts, HorizontalGroupPlacesAndSizesChildren) {
  struct Case {
    const char* name;
    bool forceExpandWidth;
    TextAlign align;
    float x[3], w[3];
    float y, h;  // the same for all three children
  };
  // Panel 300 x 100, padding 10 all round, spacing 5; preferred 50/60/70 x 20.
  const Case cases[] = {
      {"preferred sizes from the left",
       false,
       TextAlign::UpperLeft,
       {10, 65, 130},
       {50, 60, 70},
       70,
       20},
      {"centred row", false, TextAlign::MiddleCenter, {55, 110, 175}, {50, 60, 70}, 40, 20},
      {"surplus shared by force expand",
       true,
       TextAlign::UpperLeft,
       {10, 95, 190},
       {80, 90, 100},
       70,
       20},
  };
  // Inside the padding there are 280 units; the children take 180 and the spacing 10, leaving 90.
  // Centring puts half of that in front, 10 + 45 = 55, and force expand gives each child 30 more,
  // so 50 becomes 80. For y, the top row sits at 100 - 10 - 20 = 70 and the centred one at 10 +
  // (80 - 20) / 2 = 40.
  for (const Case& c : cases) {
    RectTransform* panel = Panel({300, 100});
    auto* group = panel->Owner().AddComponent<HorizontalLayoutGroup>();
    group->SetPadding({10, 10, 10, 10});
    group->SetSpacing(5);
    group->SetChildForceExpandWidth(c.forceExpandWidth);
    group->SetChildForceExpandHeight(false);
    group->SetChildAlignment(c.align);
    RectTransform* kids[3] = {Child(panel, "a", {50, 20}), Child(panel, "b", {60, 20}),
                              Child(panel, "c", {70, 20})};
    world.Step();
    for (int i = 0; i < 3; ++i) {
      Rect r = InParent(kids[i]);
      EXPECT_NEAR(r.x, c.x[i], 1e-3f) << c.name << " child " << i;
      EXPECT_NEAR(r.width, c.w[i], 1e-3f) << c.name << " child " << i;
      EXPECT_NEAR(r.y, c.y, 1e-3f) << c.name << " child " << i;
      EXPECT_NEAR(r.height, c.h, 1e-3f) << c.name << " child " << i;
      EXPECT_TRUE(group->Tracker().Drives(
          kids[i],
          DrivenTransformProperties::SizeDeltaX | DrivenTransformProperties::AnchoredPositionY));
    }
    // The preferred width of 210 comes from the content alone and is the same in each row,
    // whatever the panel's 300 gives the children.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*panel), 10 + 50 + 5 + 60 + 5 + 70 + 10);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(*panel), 40);
    world.runtime().DestroyImmediate(panel->OwnerPtr());
  }
}

TEST_F(Layouts, FittedVerticalGroupGrowsWithItsChildrenAndReflowsOnChange) {
  RectTransform* panel = Panel({200, 10});
  // With the pivot on the top edge, a change of height moves the bottom edge and leaves the top
  // where it is.
  panel->SetPivot({0.5f, 1.f});
  auto* group = panel->Owner().AddComponent<VerticalLayoutGroup>();
  group->SetPadding({4, 4, 6, 6});
  group->SetSpacing(2);
  auto* fitter = panel->Owner().AddComponent<ContentSizeFitter>();
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  RectTransform* a = Child(panel, "a", {50, 30});
  RectTransform* b = Child(panel, "b", {50, 40});
  world.Step();
  EXPECT_FLOAT_EQ(panel->Rect().height, 6 + 30 + 2 + 40 + 6);
  EXPECT_FLOAT_EQ(panel->Rect().width, 200) << "unconstrained axis untouched";
  EXPECT_FLOAT_EQ(InParent(a).y, 84 - 6 - 30);
  EXPECT_FLOAT_EQ(InParent(b).y, 6);
  EXPECT_FLOAT_EQ(InParent(a).width, 192) << "force expand fills the inner width";
  EXPECT_TRUE(fitter->Tracker().Drives(panel, DrivenTransformProperties::SizeDeltaY));

  // A third child arrives: the group hears of it and the panel grows.
  Child(panel, "c", {50, 10});
  world.Step();
  EXPECT_FLOAT_EQ(panel->Rect().height, 84 + 2 + 10);
  b->OwnerPtr()->SetActive(false);
  world.Step();
  // b takes its 40 units and one spacing with it: 96 - 40 - 2 = 54.
  EXPECT_FLOAT_EQ(panel->Rect().height, 6 + 30 + 2 + 10 + 6);
}

TEST_F(Layouts, FitterSizesTextAndCanBeSwitchedOffAndOn) {
  auto* o = world.Create("label");
  auto* text = o->AddComponent<Text>();
  text->SetFontSize(20);
  // Without wrapping the preferred width is that of the whole line, 10 units a character here: 50
  // for 5 characters, 120 for 12.
  text->SetWrap(false);
  text->SetText("Hello");
  auto* fitter = o->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  world.Step();
  auto* rt = fitter->OwnerPtr()->GetComponent<RectTransform>();
  EXPECT_EQ(rt->Rect().Size(), glm::vec2(50, 24));  // the recording renderer's metric

  fitter->SetEnabled(false);
  text->SetText("Hello, world");
  world.Step();
  EXPECT_EQ(rt->Rect().Size(), glm::vec2(50, 24)) << "frozen while off";
  // The text changed while the fitter was off, so turning it on must itself lead to a new layout.
  fitter->SetEnabled(true);
  world.Step();
  EXPECT_EQ(rt->Rect().Size(), glm::vec2(120, 24));

  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::MinSize);
  world.Step();
  EXPECT_EQ(rt->Rect().Size(), glm::vec2(0, 24));
}

TEST_F(Layouts, RebuildRequestsAreCoalescedAndRunOnTheLayoutStage) {
  RectTransform* panel = Panel({100, 100});
  auto* counter = panel->Owner().AddComponent<CountingController>();
  // Building the panel may ask for a layout of its own, so that is run off before the counts are
  // cleared.
  world.Step();
  counter->horizontal = counter->vertical = 0;

  for (int i = 0; i < 5; ++i) LayoutRebuilder::MarkLayoutForRebuild(*panel);
  EXPECT_EQ(counter->horizontal, 0) << "nothing runs before the layout stage";
  world.Step();
  EXPECT_EQ(counter->horizontal, 1);
  EXPECT_EQ(counter->vertical, 1);
  world.Step();
  EXPECT_EQ(counter->horizontal, 1) << "no request, no rebuild";

  // A request for a child inside a group rebuilds from the group's rectangle.
  panel->Owner().AddComponent<VerticalLayoutGroup>();
  RectTransform* child = Child(panel, "child", {10, 10});
  world.Step();
  counter->horizontal = 0;
  LayoutRebuilder::MarkLayoutForRebuild(*child);
  LayoutRebuilder::MarkLayoutForRebuild(*panel);
  world.Step();
  // The child's request moves up to the panel and joins the panel's own; two separate runs would
  // count 2.
  EXPECT_EQ(counter->horizontal, 1);
}
