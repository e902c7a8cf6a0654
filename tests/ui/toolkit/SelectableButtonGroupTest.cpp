/*
 * Checks how a group keeps its toggle buttons in step: a click goes through the group, which turns
 * the other listed buttons off, while writing the selected property changes that button alone. The
 * fixture puts three buttons in one group and logs value reports and clicks in two vectors for the
 * tests to compare. Membership follows enabling and setGroup, and a group refuses a button it does
 * not hold.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "ToolkitTestScene.h"
#include "engine/core/SceneObject.h"
#include "ui/CustomSelectableButton.h"
#include "ui/CustomSelectableButtonGroup.h"

using namespace dino;
using State = engine::Selectable::SelectionState;
using testing_support::HeadlessTest;
using namespace toolkit_test;

namespace {

// Makes the transition and selection calls public and lets a test put in its own behaviour.
class ProbeToggle : public CustomSelectableButton {
 public:
  using CustomSelectableButton::DoStateTransition;
  using CustomSelectableButton::SetSelected;
  void Use(std::shared_ptr<const CustomButtonBehaviour> b) { m_Behaviour = std::move(b); }
};

class GroupTest : public HeadlessTest {
 protected:
  GroupTest() {
    auto* canvas = MakeCanvas(world);
    group = world.Create("Group", canvas)->AddComponent<CustomSelectableButtonGroup>();
    for (const char* name : {"A", "B", "C"}) buttons.push_back(MakeToggle(name, group));
    a = buttons[0], b = buttons[1], c = buttons[2];
    for (auto* t : buttons) {
      t->onValueChanged().AddListener([this](CustomSelectableButton* s) { reports.push_back(s); });
      t->onClick().AddListener([this, t] { clicks.push_back(t); });
    }
  }
  ProbeToggle* MakeToggle(const char* name, CustomSelectableButtonGroup* g) {
    // The parent is the fixture's group even when g is another one, so membership comes from
    // setGroup and not from the hierarchy.
    auto* o = &MakeRect(world, name, &group->Owner(), {0, 0}, {100, 40})->Owner();
    o->SetActive(false);
    auto* t = o->AddComponent<ProbeToggle>();
    // A duration of zero leaves no fade to wait for, and the text colour differs by state, so Look
    // tells which state is shown.
    t->Use(Colours(0.f));
    world.Create("Text", o)->AddComponent<engine::Text>();
    t->setGroup(g);
    o->SetActive(true);
    return t;
  }
  engine::Color Look(ProbeToggle* t) { return t->text()->GetColor(); }

  CustomSelectableButtonGroup* group = nullptr;
  std::vector<ProbeToggle*> buttons;
  ProbeToggle *a = nullptr, *b = nullptr, *c = nullptr;
  std::vector<CustomSelectableButton*> reports;
  std::vector<CustomSelectableButton*> clicks;
};

TEST_F(GroupTest, AClickTurnsTheOthersOffReportsThenClicks) {
  a->setSelected(true);
  reports.clear();
  // The vectors are not cleared between passes. The second pass clicks B while it is already on,
  // so both counts must stay at one even with switching off allowed.
  for (bool allow : {false, true}) {
    group->setAllowSwitchOff(allow);
    b->OnPointerClick(Click());
    EXPECT_FALSE(a->selected());
    EXPECT_TRUE(b->selected());
    EXPECT_FALSE(c->selected());
    // A second click on B does nothing at all.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], b);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], b);
  }
  world.Step(2);
  EXPECT_EQ(Look(a), engine::Color(1, 1, 1, 1));  // away from highlighted
  // After the click the first transition shows Normal, later ones Highlighted.
  b->DoStateTransition(State::Normal, true);
  EXPECT_EQ(Look(b), engine::Color(1, 1, 1, 1));
  b->DoStateTransition(State::Normal, true);
  EXPECT_EQ(Look(b), engine::Color(1, 1, 0, 1));
}

TEST_F(GroupTest, SwitchingOffTheLastButtonOnFollowsAllowSwitchOff) {
  a->setSelected(true);
  // A is the only one on and switching off is not allowed, so the group keeps it on, yet a report
  // still goes out.
  a->SetSelected(false, true);
  EXPECT_TRUE(a->selected());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], a);  // reported as it now is: on

  group->setAllowSwitchOff(true);
  a->SetSelected(false, true);
  EXPECT_FALSE(group->AnyButtonsOn());
  EXPECT_TRUE(group->ActiveButtons().empty());
}

TEST_F(GroupTest, WritingSelectedBypassesTheGroup) {
  a->setSelected(true);
  b->setSelected(true);
  EXPECT_TRUE(a->selected());
  EXPECT_TRUE(reports.empty());
  std::vector<CustomSelectableButton*> on;
  for (auto* t : group->ActiveButtons()) on.push_back(t);
  EXPECT_EQ(on, (std::vector<CustomSelectableButton*>{a, b}));

  // This works although switching off is not allowed, and it leaves that setting as it was.
  group->SetAllButtonsOff();
  EXPECT_FALSE(group->AnyButtonsOn());
  EXPECT_FALSE(group->allowSwitchOff());
}

TEST_F(GroupTest, DisabledButtonsLeaveTheListAndRejoinAtTheEnd) {
  a->SetEnabled(false);
  EXPECT_EQ(group->Buttons(), (std::vector<CustomSelectableButton*>{b, c}));
  a->setSelected(true);
  c->OnPointerClick(Click());
  EXPECT_TRUE(a->selected());  // not listed, not turned off
  a->SetEnabled(true);
  EXPECT_EQ(group->Buttons(), (std::vector<CustomSelectableButton*>{b, c, a}));
  EXPECT_EQ(a->group(), group);
  // Enabling a button that is on leaves the other one on too.
  EXPECT_TRUE(c->selected());
}

TEST_F(GroupTest, MovingAnOnButtonToAnotherGroupTurnsItsOthersOff) {
  auto* other = world.Create("Other", &group->Owner())->AddComponent<CustomSelectableButtonGroup>();
  auto* d = MakeToggle("D", other);
  d->setSelected(true);
  a->setSelected(true);
  // Joining while on turns off D, which was on in the new group, whereas re-enabling a button that
  // is on leaves the others alone.
  a->setGroup(other);
  EXPECT_EQ(group->Buttons(), (std::vector<CustomSelectableButton*>{b, c}));
  EXPECT_EQ(other->Buttons(), (std::vector<CustomSelectableButton*>{d, a}));
  EXPECT_FALSE(d->selected());
  EXPECT_TRUE(a->selected());

  // On again, so the check after the refused call can show that it changed nothing.
  d->setSelected(true);
  try {
    group->NotifyButtonSelected(d);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    // rfind from position 0 can match only at the start, so this tests a prefix; the text between
    // the name and the next phrase is left open.
    EXPECT_EQ(std::string(e.what()).rfind("CustomSelectableButton D", 0), 0u) << e.what();
    EXPECT_NE(std::string(e.what()).find(" is not part of CustomSelectableButtonGroup Group"),
              std::string::npos);
  }
  EXPECT_TRUE(d->selected());
  EXPECT_THROW(group->NotifyButtonSelected(nullptr), std::invalid_argument);
}

}  // namespace
