/*
 * Checks a component that switches off the content size fitters on its object and below, then
 * switches them back on one per frame from the deepest up. The fixture nests three fitters and
 * renders their enabled flags as a short string, which the tests compare from frame to frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "ToolkitTestScene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "ui/AutoSizer.h"

using namespace dino;
using testing_support::HeadlessTest;
using namespace toolkit_test;

namespace {

class AutoSizerTest : public HeadlessTest {
 protected:
  // A on the sizer's object, B on a child, C on a grandchild; plus a sizer.
  void Build() {
    auto* root = world.Create("Root", MakeCanvas(world));
    root->SetActive(false);
    auto* child = world.Create("Child", root);
    auto* grand = world.Create("Grand", child);
    a = root->AddComponent<engine::ContentSizeFitter>();
    b = child->AddComponent<engine::ContentSizeFitter>();
    c = grand->AddComponent<engine::ContentSizeFitter>();
    sizer = root->AddComponent<AutoSizer>();
    // Activation comes last, so all three fitters exist when the sizer starts its first run.
    root->SetActive(true);
  }
  std::string On() const {
    return std::string(a->Enabled() ? "A" : "-") + (b->Enabled() ? "B" : "-") +
           (c->Enabled() ? "C" : "-");
  }
  engine::ContentSizeFitter *a = nullptr, *b = nullptr, *c = nullptr;
  AutoSizer* sizer = nullptr;
};

TEST_F(AutoSizerTest, FittersComeBackOnePerFrameDeepestFirst) {
  Build();
  EXPECT_TRUE(sizer->IsResizing());
  EXPECT_EQ(On(), "---");
  world.Step();
  EXPECT_EQ(On(), "--C");
  world.Step();
  EXPECT_EQ(On(), "-BC");
  world.Step();
  EXPECT_EQ(On(), "ABC");
  EXPECT_FALSE(sizer->IsResizing());
}

TEST_F(AutoSizerTest, ResizeDuringTheRoutineStartsOver) {
  Build();
  world.Step();
  EXPECT_EQ(On(), "--C");
  // C is already back on; the restart turns it off again, so three more frames are needed instead
  // of the two that were left.
  sizer->Resize();
  EXPECT_EQ(On(), "---");
  world.Step(2);
  EXPECT_EQ(On(), "-BC");
  world.Step();
  EXPECT_EQ(On(), "ABC");
  EXPECT_FALSE(sizer->IsResizing());
}

TEST_F(AutoSizerTest, TriggerFindsTheSizerAboveAndOnlyEnabledOnes) {
  Build();
  world.Step(3);
  // The fitter sits two levels below the sizer, so the search has to climb past Child to Root.
  AutoSizer::TriggerResize(*c);
  EXPECT_EQ(On(), "---");
  world.Step(3);

  auto* lone = world.Create("Lone")->AddComponent<engine::ContentSizeFitter>();
  AutoSizer::TriggerResize(*lone);  // nothing above it: nothing happens
  EXPECT_TRUE(lone->Enabled());
  EXPECT_EQ(On(), "ABC");

  auto* other = world.Create("Other")->AddComponent<AutoSizer>();
  auto* f = world.Create("F", &other->Owner())->AddComponent<engine::ContentSizeFitter>();
  world.Step(2);
  other->SetEnabled(false);
  // Without an argument the call is not tied to one branch: the fixture's sizer starts over, while
  // the disabled one leaves its fitter on.
  AutoSizer::TriggerResize();
  EXPECT_EQ(On(), "---");
  EXPECT_TRUE(f->Enabled());
}

TEST_F(HeadlessTest, SizerWithoutFittersEndsAtOnce) {
  auto* s = world.Create("Empty")->AddComponent<AutoSizer>();
  // There is no fitter to bring back and so no frame to wait for; the flag is false without a
  // Step.
  EXPECT_FALSE(s->IsResizing());
}

}  // namespace
