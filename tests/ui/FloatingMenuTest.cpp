/*
 * Drives a floating menu whose panel width animates between zero and an open width, together with
 * the button action that toggles it. The fixture assembles menu, panel and toggle while inactive,
 * subscribes a recording handler and activates last, so an event raised at start-up is captured
 * too. The tests then advance world time and compare the panel width, the toggle's turn and what
 * the handler saw.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "support/HeadlessFixture.h"
#include "ui/FloatingMenuController.h"
#include "ui/FloatingMenuToggleButtonAction.h"

using namespace dino;
using testing_support::HeadlessTest;

namespace {

class Menu : public FloatingMenuController {
 public:
  // The designer's values, as a scene file sets them before creation.
  void Design(float width, bool open) {
    SetOpenWidth(width);
    SetOpen(open);
  }
};

class FloatingMenuTest : public HeadlessTest {
 protected:
  void Build(float width, bool open) {
    auto* o = world.Create("Menu");
    o->SetActive(false);
    menu = o->AddComponent<Menu>();
    panel = o->AddComponent<engine::RectTransform>();
    panel->SetSizeDelta({width, 120});
    menu->rectTransform = panel;
    menu->Design(width, open);
    auto* b = world.Create("Toggle", o);
    toggle = b->AddComponent<FloatingMenuToggleButtonAction>();
    // Samples the state in the middle of a toggle, which lets a test tell whether the event comes
    // before or after the change.
    menu->AddOnToggleMenu([this](engine::Object*, const EventArgs&) {
      openInHandler.push_back(menu->Open());
      widthTargetInHandler.push_back(panel->SizeDelta().x);
    });
    o->SetActive(true);
  }
  float Width() const { return panel->SizeDelta().x; }
  float Turn() const { return toggle->GetTransform().LocalEulerAngles().z; }

  Menu* menu = nullptr;
  engine::RectTransform* panel = nullptr;
  FloatingMenuToggleButtonAction* toggle = nullptr;
  // Holds one entry per event, so its size doubles as the event count.
  std::vector<bool> openInHandler;
  std::vector<float> widthTargetInHandler;
};

TEST_F(FloatingMenuTest, ClosesAtOnceBeforeTheFirstFrameWithOneEvent) {
  Build(690, true);
  world.Step();
  EXPECT_FALSE(menu->Open());
  EXPECT_EQ(Width(), 0.f);
  EXPECT_EQ(openInHandler, std::vector<bool>{true});  // Open still read the old state
  world.Run(1.f);
  EXPECT_EQ(Width(), 0.f);
  EXPECT_EQ(openInHandler.size(), 1u);
}

TEST_F(FloatingMenuTest, ToggleTwiceOpensAndClosesWithOneTurnEach) {
  Build(690, false);
  world.Step();
  EXPECT_TRUE(openInHandler.empty());

  toggle->button->onClick.Invoke();
  EXPECT_TRUE(menu->Open());
  // Open is already true when Invoke returns, yet the handler read false: the event is raised
  // before the state flips.
  EXPECT_EQ(openInHandler, std::vector<bool>{false});
  world.Run(0.3f);
  EXPECT_FLOAT_EQ(Width(), 690.f);
  world.Run(0.3f);
  EXPECT_FLOAT_EQ(Turn(), 360.f);

  menu->ToggleMenu();
  EXPECT_FALSE(menu->Open());
  world.Step(3);
  EXPECT_LT(Turn(), 0.f);  // turning the other way from 0, not back from 360
  EXPECT_GT(Turn(), -360.f);
  world.Run(0.6f);
  EXPECT_FLOAT_EQ(Turn(), -360.f);
  EXPECT_EQ(Width(), 0.f);
  EXPECT_EQ(openInHandler, (std::vector<bool>{false, true}));

  // Opening an open menu raises nothing.
  menu->ToggleMenu(true, false);
  // The call above opened the closed menu and raised the third event; this one finds it open, so
  // the count stays at 3.
  menu->ToggleMenu(true, false);
  world.Run(0.4f);
  EXPECT_EQ(openInHandler.size(), 3u);
  EXPECT_FLOAT_EQ(Width(), 690.f);
}

TEST_F(FloatingMenuTest, WidthChangesReapplyTheLayoutWithoutToggling) {
  Build(690, false);
  world.Step();
  menu->SetOpenWidth(850);  // closed: stays at 0
  world.Run(0.4f);
  EXPECT_EQ(Width(), 0.f);
  menu->ToggleMenu(true, false);
  world.Run(0.4f);
  EXPECT_FLOAT_EQ(Width(), 850.f);

  menu->SetOpenWidth(690);
  world.Step();
  EXPECT_GT(Width(), 690.f);  // animating, not jumping
  world.Run(0.3f);
  EXPECT_FLOAT_EQ(Width(), 690.f);
  // The single ToggleMenu call accounts for this event; neither width change added one.
  EXPECT_EQ(openInHandler.size(), 1u);

  // Disabled: nothing until the next toggle, which uses the new width.
  menu->SetEnabled(false);
  menu->SetOpenWidth(500);
  world.Run(0.4f);
  EXPECT_FLOAT_EQ(Width(), 690.f);
  menu->SetEnabled(true);
  // With true as second argument the width applies at once, hence no Step before the check.
  // Closing comes first because opening an open menu does nothing.
  menu->ToggleMenu(false, true);
  menu->ToggleMenu(true, true);
  EXPECT_FLOAT_EQ(Width(), 500.f);
}

TEST_F(FloatingMenuTest, AtDesignTimeWidthsApplyAtOnce) {
  Build(690, false);
  world.Step();
  rt().SetPlaying(false);
  // The same arguments animate while playing; here 690 is reached without a Step.
  menu->ToggleMenu(true, false);
  EXPECT_FLOAT_EQ(Width(), 690.f);
  EXPECT_TRUE(menu->Open());
}

}  // namespace
