/*
 * Checks a button that colours its text, icon, background and selection marker from a shared
 * behaviour asset, along with its clicks, an action bound to a button, a shrink-on-press behaviour
 * and listeners read from a scene file. The fixture builds the button inactive, gives it parts and
 * asset, then activates it, so the first look comes from a complete setup. Tests call
 * DoStateTransition and the pointer handlers directly, with no input system between, and read
 * colours at once or after a few frames. The test look has a different foreground for each state,
 * which tells them apart.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ToolkitTestScene.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/AllTypes.h"
#include "ui/ButtonBehaviour.h"
#include "ui/CustomButton.h"
#include "ui/CustomButtonAction.h"
#include "ui/DefaultButtonBehaviourData.h"
#include "ui/MasterDetailLayout.h"
#include "ui/ToolkitTypes.h"

using namespace dino;
using engine::Color;
using State = engine::Selectable::SelectionState;
using testing_support::HeadlessTest;
using namespace toolkit_test;

namespace {

// Opens the state transition to the tests and writes the behaviour field directly, so a look can
// be in place before activation without going through setBehaviour, which may start an animation.
class ProbeButton : public CustomButton {
 public:
  using CustomButton::DoStateTransition;
  void Use(std::shared_ptr<const CustomButtonBehaviour> b) { m_Behaviour = std::move(b); }
};

class ButtonTest : public HeadlessTest {
 protected:
  // A button with all four parts; the background is its own image.
  ProbeButton* MakeButton(std::shared_ptr<const CustomButtonBehaviour> look,
                          bool withSelection = true) {
    auto* canvas = MakeCanvas(world);
    auto* rt = MakeRect(world, "Button", canvas, {10, 10}, {200, 60});
    auto* o = &rt->Owner();
    o->SetActive(false);
    bg = o->AddComponent<engine::Image>();
    text = world.Create("Text", o)->AddComponent<engine::Text>();
    icon = world.Create("Icon", o)->AddComponent<engine::Image>();
    if (withSelection) selection = world.Create("Selection", o)->AddComponent<engine::Image>();
    auto* b = o->AddComponent<ProbeButton>();
    b->Use(std::move(look));
    // The button looks up its parts and shows Normal on enabling, so parts and look must both be
    // there by now.
    o->SetActive(true);
    return b;
  }
  engine::Image* bg = nullptr;
  engine::Text* text = nullptr;
  engine::Image* icon = nullptr;
  engine::Image* selection = nullptr;
};

TEST(ToolkitDefaults, NewAssetsAndTheShippedOnes) {
  CustomButtonBehaviour b;
  const Color grey(245.f / 255.f, 245.f / 255.f, 245.f / 255.f, 1.f);
  // A fresh asset gives all four states the same colours, so a button using it looks alike in each
  // until the asset is edited.
  for (const auto* s : {&b.normal, &b.highlighted, &b.pressed, &b.disabled}) {
    EXPECT_EQ(s->foregroundColor(), Color(1, 1, 1, 1));
    EXPECT_EQ(s->backgroundColor(), grey);
  }
  EXPECT_FLOAT_EQ(b.transitionDuration, 0.1f);
  EXPECT_TRUE(b.setBackgroundColor);
  DefaultButtonBehaviourData d;
  EXPECT_EQ(d.downScale, glm::vec3(0.9f, 0.9f, 1.f));
  EXPECT_FLOAT_EQ(d.duration, 0.1f);

  // The packaged assets load and keep what a button needs.
  RegisterToolkitTypes(engine::TypeRegistry::Global());
  // Loading relies on the types registered just above. Unlike a fresh asset, each of these must
  // tell normal from pressed, or a press would not show.
  for (const char* name :
       {"DefaultButtonColors", "PrimaryButtonColors", "AccentButtonColors", "QuietButtonColors"}) {
    auto look = engine::Assets::Load<CustomButtonBehaviour>(name);
    ASSERT_NE(look, nullptr) << name;
    EXPECT_NE(look->normal, look->pressed) << name;
  }
  auto press = engine::Assets::Load<DefaultButtonBehaviourData>("DefaultButtonBehaviourData");
  ASSERT_NE(press, nullptr);
  EXPECT_EQ(press->downScale, glm::vec3(0.9f, 0.9f, 1.f));
}

TEST_F(ButtonTest, FindsPartsAndShowsNormalAtOnceOnEnable) {
  auto* b = MakeButton(Colours());
  EXPECT_EQ(b->background(), bg);
  EXPECT_EQ(b->text(), text);
  EXPECT_EQ(b->icon(), icon);
  EXPECT_EQ(b->selection(), selection);
  EXPECT_EQ(text->GetColor(), Color(1, 1, 1, 1));
  EXPECT_EQ(bg->GetColor(), Color(0.1f, 0.1f, 0.1f, 1));
  EXPECT_FALSE(selection->Owner().ActiveSelf());  // hidden at once in Normal
}

TEST_F(ButtonTest, PrimaryClickInvokesOnceAndTheNextTransitionShowsNormal) {
  auto* b = MakeButton(Colours());
  int clicks = 0;
  b->onClick().AddListener([&] { ++clicks; });

  // Clicks from the secondary button are dropped before any listener runs.
  b->OnPointerClick(Click(engine::PointerButton::Secondary));
  EXPECT_EQ(clicks, 0);
  b->OnPointerClick(Click());
  EXPECT_EQ(clicks, 1);

  // The UI system asks for highlighted, then selected: the first shows Normal.
  b->DoStateTransition(State::Highlighted, true);
  // A click leaves a mark that the next transition uses up: Highlighted was requested, yet the
  // text has Normal's white. The same request again, just below, gives Highlighted's yellow.
  EXPECT_EQ(text->GetColor(), Color(1, 1, 1, 1));
  EXPECT_FALSE(selection->Owner().ActiveSelf());
  b->DoStateTransition(State::Highlighted, true);
  EXPECT_EQ(text->GetColor(), Color(1, 1, 0, 1));
  EXPECT_TRUE(selection->Owner().ActiveSelf());
  // Selected keeps the look it has.
  b->DoStateTransition(State::Selected, true);
  EXPECT_EQ(text->GetColor(), Color(1, 1, 0, 1));
  EXPECT_TRUE(selection->Owner().ActiveSelf());

  b->SetInteractable(false);
  // Without interactability the click is ignored, so the count stays at 1.
  b->OnPointerClick(Click());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NonInteractableShowsDisabledOnEveryInstantRefresh) {
  auto* b = MakeButton(Colours());
  b->SetInteractable(false);
  // Gives the change to Disabled a few frames to finish before the colours are read.
  world.Step(3);
  EXPECT_EQ(icon->GetColor(), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(bg->GetColor(), Color(0.4f, 0.4f, 0.4f, 1));
  // Blue is painted on from outside, so a later grey proves that a refresh ran and not that the
  // old colour was left alone.
  icon->SetColor(Color(0, 0, 1, 1));
  b->GetRectTransform().SetSizeDelta({300, 60});  // a size change refreshes at once
  EXPECT_EQ(icon->GetColor(), Color(0.5f, 0.5f, 0.5f, 1));
  icon->SetColor(Color(0, 0, 1, 1));
  // Enabling normally shows Normal at once; a button that is not interactable has to come back as
  // Disabled.
  b->SetEnabled(false);
  b->SetEnabled(true);
  EXPECT_EQ(icon->GetColor(), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(ButtonTest, AnimatedStatesFadeTheSelectionMarker) {
  auto* b = MakeButton(Colours(0.2f));
  b->DoStateTransition(State::Pressed, false);
  EXPECT_TRUE(selection->Owner().ActiveSelf());  // shown at the start of the fade
  world.Step(3);
  EXPECT_EQ(text->GetColor(), Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(selection->GetColor().a, 1.f);
  b->DoStateTransition(State::Normal, false);
  world.Step(3);
  EXPECT_EQ(bg->GetColor(), Color(0.1f, 0.1f, 0.1f, 1));
  EXPECT_TRUE(selection->Owner().ActiveSelf());  // left active, transparent
  // An instant change to Normal deactivates the marker, while the animated one ends with alpha 0
  // on an active object.
  EXPECT_FLOAT_EQ(selection->GetColor().a, 0.f);
}

TEST_F(ButtonTest, BackgroundFallbackAndUncolouredBackground) {
  auto look = Colours();
  // Keeps the look away from the background; the foreground still follows the state, so Pressed
  // turns the icon red and leaves the background white.
  look->setBackgroundColor = false;
  auto* b = MakeButton(look, false);
  EXPECT_EQ(b->background(), bg);  // no "Background" child: its own image
  EXPECT_EQ(b->selection(), nullptr);
  EXPECT_EQ(bg->GetColor(), Color(1, 1, 1, 1));  // never coloured
  b->DoStateTransition(State::Pressed, true);
  EXPECT_EQ(bg->GetColor(), Color(1, 1, 1, 1));
  EXPECT_EQ(icon->GetColor(), Color(1, 0, 0, 1));
}

TEST_F(ButtonTest, ReplacingTheBehaviourAnimatesOnlyOnAChange) {
  auto first = Colours();
  auto* b = MakeButton(first);
  // Passing the behaviour already in use is no change, so no tween may start.
  b->setBehaviour(first);
  EXPECT_EQ(engine::Tweens::ActiveCount(), 0u);
  auto second = Colours();
  // Changes the foreground of Normal, the state the button is in, so the replacement has something
  // visible to animate.
  second->normal.setForegroundColor(Color(0, 1, 0, 1));
  b->setBehaviour(second);
  EXPECT_GT(engine::Tweens::ActiveCount(), 0u);
  world.Step(3);
  EXPECT_EQ(text->GetColor(), Color(0, 1, 0, 1));
}

TEST_F(ButtonTest, WithoutBehaviourTheStandardTintRuns) {
  auto* b = MakeButton(nullptr);
  b->DoStateTransition(State::Pressed, true);
  // With a null behaviour the press shows through the button's own colour block, as a tint on the
  // image.
  EXPECT_EQ(bg->TintColor(), b->Colors().pressedColor);
}

// Counts its runs, so a doubled or left-over subscription shows up as a wrong number.
class CountingButtonAction : public CustomButtonAction {
 public:
  int runs = 0;
  void Execute() override { ++runs; }
};

TEST_F(HeadlessTest, CustomButtonActionAddsItsButtonAndRunsOncePerClick) {
  auto* o = world.Create("Action");
  auto* a = o->AddComponent<CountingButtonAction>();
  // The test adds no button itself; adding the action is enough to supply one.
  ASSERT_NE(a->button.Get(), nullptr);
  // If enabling subscribed again without disabling having unsubscribed, the single click below
  // would count twice.
  a->SetEnabled(false);
  a->SetEnabled(true);
  a->button->onClick().Invoke();
  EXPECT_EQ(a->runs, 1);
  a->SetEnabled(false);
  // The button's event is still raised, but a disabled action no longer listens, so the count
  // stays at 1.
  a->button->onClick().Invoke();
  EXPECT_EQ(a->runs, 1);
}

TEST_F(HeadlessTest, DefaultPointerBehaviourShrinksWhilePressed) {
  auto* o = world.Create("Target");
  auto data = std::make_shared<DefaultButtonBehaviourData>();
  auto* bb = o->AddComponent<ButtonBehaviour>();
  bb->data = data;
  bb->OnPointerClick(Click());
  world.Step(2);
  EXPECT_EQ(o->GetTransform().LocalScale(), glm::vec3(1.f));  // a click changes nothing
  bb->OnPointerDown(Click());
  // Half of the default duration of 0.1 s, so the scale lies strictly between 1 and 0.9.
  world.Step(1, 0.05f);
  EXPECT_LT(o->GetTransform().LocalScale().x, 1.f);
  EXPECT_GT(o->GetTransform().LocalScale().x, 0.9f);
  // Brings the total to 0.11 s, just past the end: the scale must rest exactly on the target and
  // not overshoot it.
  world.Step(1, 0.06f);
  EXPECT_EQ(o->GetTransform().LocalScale(), glm::vec3(0.9f, 0.9f, 1.f));
  bb->OnPointerUp(Click());
  // Two steps of 0.06 s make 0.12 s, longer than the 0.1 s the way back takes.
  world.Step(2, 0.06f);
  EXPECT_EQ(o->GetTransform().LocalScale(), glm::vec3(1.f));
}

}  // namespace

namespace {

// Scene-file listeners of a toolkit event run before the run-time ones.
TEST_F(HeadlessTest, SceneFileListenersOfAButtonRun) {
  // The scene file names its components by type, so the types have to be registered before it is
  // loaded.
  dino::RegisterAllTypes(engine::TypeRegistry::Global());
  auto file = world.dataDir() / "Clicks.json";
  // The temporary stream is closed at the end of this statement, so the file is complete on disk
  // before loading. The listener entry names an object by its path from the scene root, then a
  // component on it and a method to call.
  std::ofstream(file) << R"({"name": "Clicks", "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Page", "components": [{"type": "RectTransform"}, {"type": "MasterDetailLayout"}]},
      {"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "CustomButton", "fields": {"behaviour": "PrimaryButtonColors", "onClick": [
          {"target": "Canvas/Page", "component": "MasterDetailLayout", "method": "ToggleMenu"}]}}]}]}]})";
  // The reader must be in place before LoadNow, which takes entry 0 of the one-entry build list.
  engine::SceneReader::Install(rt());
  rt().Scenes().SetBuildList({file.string()});
  rt().Scenes().LoadNow(0);
  world.Step();
  auto* button = rt().FindFirst<CustomButton>();
  auto* page = rt().FindFirst<MasterDetailLayout>();
  ASSERT_NE(button, nullptr);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(button->behaviour(), nullptr);
  bool openWhenHeard = false;
  // Samples the menu from a run-time listener: true means the file's ToggleMenu call already ran
  // within the same click. Checking the menu after the click alone could not show that order.
  button->onClick().AddListener([&] { openWhenHeard = page->menuOpen(); });
  button->OnPointerClick(Click());
  EXPECT_TRUE(page->menuOpen());
  EXPECT_TRUE(openWhenHeard);
}

}  // namespace
