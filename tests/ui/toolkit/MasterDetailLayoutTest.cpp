/*
 * Drives a master-detail page in a headless world and checks where its panels stand and when it
 * reports a toggle. The fixture builds the page; tests then toggle the menu, write its state or
 * resize the parent, stepping the world where layout or animation has to catch up. Always open on
 * a landscape parent, the panels share the width; otherwise the master slides in from the left and
 * pushes the detail aside. The last test covers the navigation page's stack.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ToolkitTestScene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/MasterDetailLayout.h"
#include "ui/MasterDetailToggleButtonAction.h"
#include "ui/NavigationPage.h"

using namespace dino;
using testing_support::HeadlessTest;
using namespace toolkit_test;

namespace {

// page and parent stay null until MakePage runs, so each test calls it first. toggles keeps the
// reported values in order, which tells a silent change from a reported one.
class MasterDetailTest : public HeadlessTest {
 protected:
  // A page inside a 1000 x 600 parent, with no panels of its own.
  MasterDetailLayout* MakePage(bool alwaysOpen, float offsetRight = 0.f) {
    parent = MakeRect(world, "Screen", MakeCanvas(world), {0, 0}, {1000, 600});
    auto* o = world.Create("Page", &parent->Owner());
    // Inactive while it is configured, so the page becomes active with both settings already in
    // place.
    o->SetActive(false);
    page = o->AddComponent<MasterDetailLayout>();
    page->setAlwaysOpenedOnLandscape(alwaysOpen);
    page->setMasterOffsetRight(offsetRight);
    o->SetActive(true);
    page->onToggle().AddListener([this](bool v) { toggles.push_back(v); });
    world.Step();
    return page;
  }
  // Left and right edge of a panel in the page.
  glm::vec2 Span(engine::RectTransform* r) {
    // LocalPosition is the panel's pivot, and Rect().x leads from there to its left edge.
    // Subtracting the parent's Rect().x puts zero at the page's left edge, whatever the pivots
    // are.
    float x = r->LocalPosition().x + r->Rect().x - r->ParentRect().x;
    return {x, x + r->Rect().width};
  }
  engine::RectTransform* parent = nullptr;
  MasterDetailLayout* page = nullptr;
  std::vector<bool> toggles;
};

TEST_F(MasterDetailTest, CreatesItsPanelsInOrderWithAClosedMenu) {
  MakePage(false);
  auto& o = page->Owner();
  ASSERT_EQ(o.ChildCount(), 3u);
  EXPECT_EQ(o.Child(0)->Name(), "Detail");
  EXPECT_EQ(o.Child(1)->Name(), "Overlay");
  EXPECT_EQ(o.Child(2)->Name(), "Master");
  EXPECT_EQ(o.Child(1)->GetComponent<engine::Image>()->GetColor(),
            engine::Color(0, 0, 0, 128.f / 255.f));
  ASSERT_NE(page->OverlayCanvasGroup(), nullptr);
  EXPECT_FALSE(page->menuOpen());
  EXPECT_FLOAT_EQ(page->masterOffsetRight(), 0.f);
  EXPECT_FLOAT_EQ(page->overlayOffsetTop(), 0.f);
  EXPECT_FALSE(page->alwaysOpenedOnLandscape());
  EXPECT_FLOAT_EQ(page->MenuTransitionDuration(), 0.65f);
  // The page covers its parent with the pivot top-left.
  EXPECT_EQ(page->rectTransform().Rect().width, 1000.f);
  EXPECT_EQ(page->rectTransform().Pivot(), glm::vec2(0, 1));
}

TEST_F(MasterDetailTest, LandscapeSideBySideIgnoresToggles) {
  MakePage(true);
  // The master takes 40 percent of the width, 400 of 1000, and the detail gets the remaining 600.
  EXPECT_EQ(Span(page->Master()), glm::vec2(0, 400));
  EXPECT_EQ(Span(page->Detail()), glm::vec2(400, 1000));
  EXPECT_FLOAT_EQ(page->OverlayCanvasGroup()->Alpha(), 0.f);
  EXPECT_FALSE(page->OverlayCanvasGroup()->BlocksRaycasts());
  page->ToggleMenu();
  world.Step(8);
  EXPECT_TRUE(toggles.empty());
  EXPECT_TRUE(page->menuOpen());  // the flag flips, nothing shows
  EXPECT_EQ(Span(page->Detail()), glm::vec2(400, 1000));
  // In portrait the menu shows the flipped state at once.
  parent->SetSizeDelta({600, 1000});
  world.Step();
  EXPECT_FLOAT_EQ(page->Master()->AnchoredPosition().x, 0.f);
  EXPECT_FLOAT_EQ(page->OverlayCanvasGroup()->Alpha(), 1.f);
}

TEST_F(MasterDetailTest, SlidingMenuOpensAndClosesOverTheTransition) {
  MakePage(false, 100.f);
  // The width is the page's 1000 less the right offset of 100. Closed, the master sits its full
  // width to the left, at -900.
  EXPECT_FLOAT_EQ(page->GetMasterWidth(), 900.f);
  EXPECT_FLOAT_EQ(page->Master()->AnchoredPosition().x, -900.f);
  EXPECT_FLOAT_EQ(page->Detail()->AnchoredPosition().x, 0.f);
  auto* cg = page->OverlayCanvasGroup();
  EXPECT_FALSE(cg->BlocksRaycasts());

  page->ToggleMenu();
  EXPECT_EQ(toggles, std::vector<bool>{true});
  EXPECT_TRUE(cg->BlocksRaycasts());  // from the start of the fade
  world.Step(3, 0.1f);
  float mid = page->Detail()->AnchoredPosition().x;
  EXPECT_GT(mid, 0.f);
  EXPECT_LT(mid, 900.f);
  EXPECT_EQ(mid, std::round(mid));  // snapped to whole units
  EXPECT_GT(cg->Alpha(), 0.f);
  EXPECT_LT(cg->Alpha(), 1.f);
  world.Step(4, 0.1f);  // 0.7 s > 0.65 s
  EXPECT_FLOAT_EQ(page->Master()->AnchoredPosition().x, 0.f);
  EXPECT_FLOAT_EQ(page->Detail()->AnchoredPosition().x, 900.f);
  EXPECT_FLOAT_EQ(cg->Alpha(), 1.f);

  page->ToggleMenu();
  EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
  EXPECT_FALSE(cg->BlocksRaycasts());  // at once, while it fades out
  world.Step(7, 0.1f);
  EXPECT_FLOAT_EQ(page->Master()->AnchoredPosition().x, -900.f);
  EXPECT_FLOAT_EQ(cg->Alpha(), 0.f);
}

TEST_F(MasterDetailTest, WritingMenuOpenJumpsWithoutReporting) {
  MakePage(false, 100.f);
  // No step follows, so the panels must be in place as soon as the setter returns.
  page->setMenuOpen(true);
  EXPECT_TRUE(toggles.empty());
  EXPECT_FLOAT_EQ(page->Master()->AnchoredPosition().x, 0.f);
  EXPECT_FLOAT_EQ(page->Detail()->AnchoredPosition().x, 900.f);
  EXPECT_TRUE(page->OverlayCanvasGroup()->BlocksRaycasts());
}

TEST_F(MasterDetailTest, TransitionPositionIsClampedAndASquareIsLandscape) {
  MakePage(false, 100.f);
  // 1.5 counts as 1, fully open, and -1 below as 0, fully closed, so the master stays between -900
  // and 0.
  page->SetTransitionPos(1.5f, true);
  EXPECT_FLOAT_EQ(page->Master()->AnchoredPosition().x, 0.f);
  page->SetTransitionPos(-1.f, true);
  EXPECT_FLOAT_EQ(page->Master()->AnchoredPosition().x, -900.f);

  page->setAlwaysOpenedOnLandscape(true);
  parent->SetSizeDelta({600, 600});
  world.Step();
  // 40 percent of 600 is 240, the side-by-side share; as a sliding menu the master would be 500
  // wide, the width less the offset.
  EXPECT_EQ(Span(page->Master()), glm::vec2(0, 240));
}

TEST_F(MasterDetailTest, ToggleActionOpensTheMenu) {
  MakePage(false);
  auto* o = world.Create("Toggle");
  o->SetActive(false);
  auto* action = o->AddComponent<MasterDetailToggleButtonAction>();
  action->layout = page;
  o->SetActive(true);
  // The test never assigns button, so the action must have one by the time it is active.
  action->button->onClick.Invoke();
  EXPECT_EQ(toggles, std::vector<bool>{true});
  world.Step(7);
  EXPECT_FLOAT_EQ(page->Master()->AnchoredPosition().x, 0.f);
}

TEST_F(HeadlessTest, NavigationPageStack) {
  auto* nav = world.Create("Nav")->AddComponent<NavigationPage>();
  auto* a = world.Create("A")->AddComponent<engine::RectTransform>();
  auto* b = world.Create("B")->AddComponent<engine::RectTransform>();
  EXPECT_EQ(nav->CurrentPage(), nullptr);
  nav->Push(a);
  nav->Push(b);
  EXPECT_EQ(nav->CurrentPage(), b);
  // Pop hands back the page it removed, the latest first, and null once the stack is empty.
  EXPECT_EQ(nav->Pop(), b);
  EXPECT_EQ(nav->Pop(), a);
  EXPECT_EQ(nav->Pop(), nullptr);
}

}  // namespace
