/*
 * Checks a layout that divides a button's rectangle between an icon and a text according to
 * position, mode, padding and icon share. Helpers convert a child's placement into edges measured
 * from the parent's lower left corner, so expected numbers read as plain coordinates in a 200 by
 * 60 button. Settings go in through setters and show after the next Step. The later tests count
 * the UI system's layout rebuilds to see which changes request one.
 */
#include <gtest/gtest.h>

#include "ToolkitTestScene.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/UISystem.h"
#include "ui/CustomButtonLayout.h"

using namespace dino;
using IP = CustomButtonLayout::IconPosition;
using Mode = CustomButtonLayout::Mode;
using testing_support::HeadlessTest;
using namespace toolkit_test;

namespace {

// Left, bottom, right, top of a child in its parent's rectangle.
glm::vec4 Edges(const engine::RectTransform& child) {
  glm::vec3 p = child.LocalPosition();
  engine::Rect r = child.Rect();
  engine::Rect pr = child.ParentRect();
  // p plus r is the child's corner measured from the parent's origin; taking off pr moves zero to
  // the parent's own corner, so the parent's pivot drops out of the result.
  float x = p.x + r.x - pr.x, y = p.y + r.y - pr.y;
  return {x, y, x + r.width, y + r.height};
}

// The where value is printed on failure, so a loop over cases shows which one broke.
void ExpectEdges(const engine::RectTransform& child, glm::vec4 want, int where = 0) {
  glm::vec4 got = Edges(child);
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(got[i], want[i], 1e-3f) << child.Name() << " edge " << i << " case " << where;
}

class ButtonLayoutTest : public HeadlessTest {
 protected:
  void Build(bool withText = true, engine::SceneObject* parent = nullptr) {
    if (!parent) parent = MakeCanvas(world);
    button = MakeRect(world, "Button", parent, {0, 0}, {200, 60});
    icon = world.Create("Icon", &button->Owner())->AddComponent<engine::RectTransform>();
    if (withText)
      text = world.Create("Text", &button->Owner())->AddComponent<engine::RectTransform>();
    // The layout is added after its children and is handed no pointers to them; it finds them
    // itself.
    layout = button->Owner().AddComponent<CustomButtonLayout>();
  }
  engine::RectTransform* button = nullptr;
  engine::RectTransform* icon = nullptr;
  engine::RectTransform* text = nullptr;
  CustomButtonLayout* layout = nullptr;
};

TEST_F(ButtonLayoutTest, DefaultsPlaceTheIconLeftOfTheText) {
  Build();
  EXPECT_EQ(layout->iconPosition(), IP::Left);
  EXPECT_EQ(layout->mode(), Mode::IconAndText);
  EXPECT_FLOAT_EQ(layout->horizontalPadding(), 8.f);
  EXPECT_FLOAT_EQ(layout->verticalPadding(), 8.f);
  EXPECT_FLOAT_EQ(layout->iconSpace(), 0.3f);
  world.Step();
  // The icon's share is 0.3 of the full 200, which puts the split at x = 60. Outer sides are inset
  // by the padding of 8 and the sides facing the split by half of it, so the icon spans 8 to 56
  // and the text 64 to 192.
  ExpectEdges(*icon, glm::vec4(8, 8, 56, 52));
  ExpectEdges(*text, glm::vec4(64, 8, 192, 52));
  EXPECT_TRUE(
      layout->Tracker().Drives(icon, engine::DrivenTransformProperties::Anchors |
                                         engine::DrivenTransformProperties::SizeDelta |
                                         engine::DrivenTransformProperties::AnchoredPosition));
}

TEST_F(ButtonLayoutTest, EachIconPosition) {
  Build();
  struct Case {
    IP pos;
    glm::vec4 icon, text;
  };
  // Top and Bottom divide the height of 60, with the split 18 from the icon's side. For Top that
  // is y = 42, and 4 each way gives the icon 46 to 52 and the text 8 to 38. Right puts the split
  // at x = 140. Left is the default and comes last, where setting it is a real change.
  const Case cases[] = {
      {IP::Top, {8, 46, 192, 52}, {8, 8, 192, 38}},
      {IP::Bottom, {8, 8, 192, 14}, {8, 22, 192, 52}},
      {IP::Right, {144, 8, 192, 52}, {8, 8, 136, 52}},
      {IP::Left, {8, 8, 56, 52}, {64, 8, 192, 52}},
  };
  for (const Case& c : cases) {
    layout->setIconPosition(c.pos);
    world.Step();
    ExpectEdges(*icon, c.icon, static_cast<int>(c.pos));
    ExpectEdges(*text, c.text, static_cast<int>(c.pos));
  }
}

TEST_F(ButtonLayoutTest, ModesShowOneOrBothAndOutsideChangesLastOneFrame) {
  Build();
  layout->setMode(Mode::IconOnly);
  world.Step();
  EXPECT_FALSE(text->Owner().ActiveSelf());
  // With the text hidden the icon share no longer applies, and the icon takes the whole button
  // inside the padding.
  ExpectEdges(*icon, glm::vec4(8, 8, 192, 52));
  layout->setMode(Mode::TextOnly);
  world.Step();
  EXPECT_FALSE(icon->Owner().ActiveSelf());
  EXPECT_TRUE(text->Owner().ActiveSelf());
  ExpectEdges(*text, glm::vec4(8, 8, 192, 52));
  layout->setMode(Mode::IconAndText);
  world.Step();
  EXPECT_TRUE(icon->Owner().ActiveSelf());

  text->Owner().SetActive(false);
  // Active flag and anchors are both disturbed from outside; no setter is called, so the next
  // frame has to restore them by itself.
  text->SetAnchorMin({0.5f, 0.5f});
  world.Step();
  EXPECT_TRUE(text->Owner().ActiveSelf());
  ExpectEdges(*text, glm::vec4(64, 8, 192, 52));
}

TEST_F(ButtonLayoutTest, WithoutTextTheIconFillsTheButton) {
  Build(false);
  world.Step();
  // The mode was not touched: having no text child is enough to give the icon all the room.
  ExpectEdges(*icon, glm::vec4(8, 8, 192, 52));
}

TEST_F(ButtonLayoutTest, OnlyChangedSettingsRequestARebuild) {
  Build();
  world.Step();
  auto& ui = rt().Service<engine::UISystem>();
  // Taken after the first Step, so the initial rebuild is not part of the count.
  int before = ui.LayoutRebuildsRun();
  layout->setIconPosition(IP::Left);
  // Both setters get the values already in place, 0.3 being the default share, so no rebuild may
  // follow.
  layout->setIconSpace(0.3f);
  world.Step();
  EXPECT_EQ(ui.LayoutRebuildsRun(), before);
  layout->setIconSpace(0.5f);
  world.Step();
  EXPECT_EQ(ui.LayoutRebuildsRun(), before + 1);
  // A share of 0.5 moves the split to x = 100, and half the padding off that leaves the right edge
  // at 96.
  ExpectEdges(*icon, glm::vec4(8, 8, 96, 52));
}

TEST_F(ButtonLayoutTest, UnderALayoutGroupASizeChangeDoesNotMarkButTheFrameReapplies) {
  auto* row = MakeRect(world, "Row", MakeCanvas(world), {0, 0}, {400, 60});
  row->Owner().AddComponent<engine::HorizontalLayoutGroup>();
  Build(true, &row->Owner());
  world.Step();
  auto& ui = rt().Service<engine::UISystem>();
  int before = ui.LayoutRebuildsRun();
  button->SetSizeDelta({300, 60});
  world.Step();
  EXPECT_EQ(ui.LayoutRebuildsRun(),
            before);  // the group's own request aside, nothing from the button
  // Measured against the button's current width, whatever the group made of it: the text ends 8
  // short of the right side although no rebuild was counted.
  EXPECT_FLOAT_EQ(Edges(*text).z, button->Rect().width - 8.f);
}

}  // namespace
