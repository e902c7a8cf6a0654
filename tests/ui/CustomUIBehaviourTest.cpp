/*
 * Steps a headless world and counts what a probe component does, to pin down how marks turn into
 * layouts. A mark with the empty name is gone after the next frame, while a named one stays until
 * it is validated. Layouts, part searches and rebuilds are compared as exact counts, so one run
 * too many fails just like one too few.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/HeadlessFixture.h"
#include "ui/CustomUIBehaviour.h"

using namespace dino;
using testing_support::HeadlessTest;

namespace {

class Probe : public CustomUIBehaviour {
 public:
  using CustomUIBehaviour::IsDirty;
  using CustomUIBehaviour::SetDirty;
  using CustomUIBehaviour::Validate;
  int layouts = 0;
  int finds = 0;
  // Grows its own rectangle once, inside the layout step.
  bool growOnce = false;

  void UpdateLayout() override {
    ++layouts;
    CustomUIBehaviour::UpdateLayout();
    if (growOnce) {
      // Cleared before the resize, so the further layout that the resize causes does not resize
      // again.
      growOnce = false;
      rectTransform().SetSizeDelta({300, 300});
    }
  }

 protected:
  void FindObjects() override { ++finds; }
};

class CustomUIBehaviourTest : public HeadlessTest {
 protected:
  Probe* Make() { return world.Create("Probe")->AddComponent<Probe>(); }
};

TEST_F(CustomUIBehaviourTest, AddsItsRectangleAndFindsItsPartsOnce) {
  Probe* p = Make();
  EXPECT_NE(dynamic_cast<engine::RectTransform*>(&p->Owner().GetTransform()), nullptr);
  EXPECT_EQ(p->finds, 1);
  p->Owner().SetActive(false);
  p->Owner().SetActive(true);
  EXPECT_EQ(p->finds, 1);
}

TEST_F(CustomUIBehaviourTest, NamedMarksOutliveTheFrameUntilValidated) {
  Probe* p = Make();
  // Uses up the mark that enabling left, so the checks below see only the marks they set.
  world.Step();
  ASSERT_FALSE(p->IsDirty(""));

  p->SetDirty("");
  EXPECT_TRUE(p->IsDirty(""));
  EXPECT_FALSE(p->IsDirty("x"));
  world.Step();

  p->SetDirty("x");
  EXPECT_TRUE(p->IsDirty("x"));
  EXPECT_TRUE(p->IsDirty());
  world.Step();
  EXPECT_FALSE(p->IsDirty(""));
  EXPECT_TRUE(p->IsDirty("x"));
  p->Validate("");
  EXPECT_TRUE(p->IsDirty("x"));
  p->Validate("x");
  EXPECT_FALSE(p->IsDirty("x"));
}

TEST_F(CustomUIBehaviourTest, OneLayoutPerFrameWhateverTheMarks) {
  Probe* p = Make();
  world.Step();
  EXPECT_EQ(p->layouts, 1);  // enabling marks it

  // Three marks before one step: the count goes from 1 to 2, not to 4.
  p->SetDirty("");
  p->SetDirty("a");
  p->SetDirty();
  world.Step();
  EXPECT_EQ(p->layouts, 2);
  world.Step(3);
  EXPECT_EQ(p->layouts, 2);

  // Its rectangle changing size, its children changing: one more each frame.
  p->Owner().GetComponent<engine::RectTransform>()->SetSizeDelta({50, 60});
  world.Create("Child", &p->Owner());
  // The resize and the new child fall into the same frame, so together they add a single layout.
  world.Step();
  EXPECT_EQ(p->layouts, 3);
}

TEST_F(CustomUIBehaviourTest, AMarkDuringLayoutLeadsToOneMoreFrameThenStops) {
  Probe* p = Make();
  p->growOnce = true;
  world.Step();
  EXPECT_EQ(p->layouts, 1);
  world.Step();
  EXPECT_EQ(p->layouts, 2);  // the size it set marked it again
  world.Step(3);
  EXPECT_EQ(p->layouts, 2);
}

TEST_F(CustomUIBehaviourTest, SetPropertyStoresAndMarksOnlyRealChanges) {
  Probe* p = Make();
  world.Step();
  float width = 1.f;
  EXPECT_FALSE(p->SetProperty(width, 1.f, "width"));
  EXPECT_FALSE(p->IsDirty(""));
  EXPECT_FALSE(p->IsDirty("width"));
  EXPECT_TRUE(p->SetProperty(width, 2.f, "width"));
  EXPECT_EQ(width, 2.f);
  EXPECT_TRUE(p->IsDirty("width"));
  // NaN is unequal even to itself, so a plain comparison would report a change on every call and
  // keep marking the component.
  float nan = std::nanf("");
  width = nan;
  // Clears the mark left by the change to 2; otherwise the last check would see that one.
  p->Validate("width");
  EXPECT_FALSE(p->SetProperty(width, nan, "width"));
  EXPECT_FALSE(p->IsDirty("width"));
}

TEST_F(CustomUIBehaviourTest, BaseLayoutRequestsARebuildOnlyWhileActive) {
  Probe* p = Make();
  p->Owner().AddComponent<engine::HorizontalLayoutGroup>();
  // Lets the layouts caused by the setup run first, so they do not count in the figure read below.
  world.Step(2);
  auto& ui = rt().Service<engine::UISystem>();
  int before = ui.LayoutRebuildsRun();
  // Called directly, without a mark, so the one extra rebuild comes from the base layout's own
  // request.
  p->UpdateLayout();
  world.Step();
  EXPECT_EQ(ui.LayoutRebuildsRun(), before + 1);

  p->SetEnabled(false);  // disabling asks the surroundings to lay out again
  // Runs the rebuild that disabling asked for before the count is read again; the direct call
  // after it must then add none.
  world.Step();
  before = ui.LayoutRebuildsRun();
  p->UpdateLayout();
  world.Step();
  EXPECT_EQ(ui.LayoutRebuildsRun(), before);
}

}  // namespace
