/*
 * Tests a state machine whose states are components on its own object, one per type, and the
 * canvas states that show and hide a screen as they are entered and left. The plain test writes
 * Enter and Exit into a shared journal and compares their order. The canvas tests watch the
 * canvas's active flag and its group's alpha, with stepped frames moving the fades along. GetState
 * creates a state on first use, so the canvas tests fill in its fields while the machine's object
 * is inactive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppTypes.h"
#include "engine/EngineTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "sound/SoundTypes.h"
#include "states/BaseCanvasState.h"
#include "states/FadeCanvasStateTransition.h"
#include "states/StateMachine.h"
#include "states/StateTypes.h"
#include "support/HeadlessFixture.h"
#include "ui/ToolkitTypes.h"

using namespace dino;
using testing_support::HeadlessTest;

namespace {

// One list for both states, so it shows the order between them; it outlives a test and is cleared
// in SetUp.
std::vector<std::string> journal;

// States sit on the machine's object, so Name() gives "M" and an entry reads "M enter A".
class LoggedState : public State {
 public:
  void Enter() override { journal.push_back(Name() + " enter " + Tag()); }
  void Exit() override { journal.push_back(Name() + " exit " + Tag()); }
  virtual std::string Tag() const = 0;
};
class StateA : public LoggedState {
  std::string Tag() const override { return "A"; }
};
class StateB : public LoggedState {
 public:
  StateMachine* machine = nullptr;
  // Asks for another change from inside its own entry.
  void Enter() override {
    // Logged before the nested request, so a machine that obeyed it would add "M exit B" and "M
    // enter A" after this entry.
    LoggedState::Enter();
    if (machine) machine->ChangeState<StateA>();
  }
  std::string Tag() const override { return "B"; }
};

// Two empty types, because the machine tells its states apart by type alone.
class ScreenA : public BaseCanvasState {};
class ScreenB : public BaseCanvasState {};

class StateMachineTest : public HeadlessTest {
 protected:
  void SetUp() override { journal.clear(); }
  StateMachine* machine = world.Create("M")->AddComponent<StateMachine>();
};

TEST_F(StateMachineTest, ExitThenEnterOnceAndNoReentry) {
  EXPECT_EQ(machine->CurrentState(), nullptr);
  // Creates the component without entering it: the journal below starts only with the first
  // ChangeState.
  StateA* a = machine->GetState<StateA>();
  EXPECT_EQ(machine->GetState<StateA>(), a);
  EXPECT_EQ(machine->Owner().GetComponents<StateA>().size(), 1u);

  machine->ChangeState<StateA>();
  machine->ChangeState<StateA>();  // already current: nothing
  EXPECT_EQ(journal, (std::vector<std::string>{"M enter A"}));

  machine->GetState<StateB>()->machine = machine;
  machine->ChangeState<StateB>();
  // The change asked for inside B's Enter is ignored.
  EXPECT_EQ(journal, (std::vector<std::string>{"M enter A", "M exit A", "M enter B"}));
  // Still B: the nested request was dropped, not put off until B had been entered.
  EXPECT_EQ(machine->CurrentState(), machine->GetState<StateB>());

  // Null leaves the current state through its Exit and enters nothing.
  machine->SetCurrentState(nullptr);
  EXPECT_EQ(journal.back(), "M exit B");
  EXPECT_EQ(machine->CurrentState(), nullptr);
}

class CanvasStates : public StateMachineTest {
 protected:
  // A state whose canvas is `name`, with a canvas group when `group`.
  template <class S>
  S* MakeState(const std::string& name, bool group, bool fade) {
    auto* canvas = world.Create(name);
    if (group) canvas->AddComponent<engine::CanvasGroup>();
    // With the object inactive, the new state does not start until its canvas and transition are
    // set; switching the object on then hides the canvas at once, before any frame. A second call
    // also switches the first state's object off and on, as both share it.
    machine->Owner().SetActive(false);
    S* s = machine->GetState<S>();
    s->canvas = canvas;
    if (fade) s->transition = transition;
    machine->Owner().SetActive(true);
    return s;
  }
  std::shared_ptr<const BaseCanvasStateTransition> transition =
      std::make_shared<FadeCanvasStateTransition>();
};

TEST_F(CanvasStates, FadeStatesHideOnCreationAndSurviveAQuickChangeBack) {
  ScreenA* a = MakeState<ScreenA>("A", true, true);
  ScreenB* b = MakeState<ScreenB>("B", true, true);
  // The casts give the braced list one element type, which the loop needs.
  for (auto* s : {static_cast<BaseCanvasState*>(a), static_cast<BaseCanvasState*>(b)}) {
    EXPECT_FALSE(s->canvas->ActiveSelf());
    EXPECT_EQ(s->canvasGroup->Alpha(), 0.f);
  }

  machine->ChangeState<ScreenA>();
  EXPECT_TRUE(a->canvas->ActiveSelf());
  // The roots were made in the order M, A, B, so A stood at 1; the last of three places is 2.
  EXPECT_EQ(a->canvas->SiblingIndex(), 2);  // brought to the front
  world.Run(0.3f);
  EXPECT_FLOAT_EQ(a->canvasGroup->Alpha(), 1.f);

  // A to B, and back to A 0.1 s later: A's fade-out never hides it.
  machine->ChangeState<ScreenB>();
  // A single 0.1 s frame stops between the ends of both fades.
  world.Step(1);
  EXPECT_TRUE(a->canvas->ActiveSelf());
  EXPECT_LT(a->canvasGroup->Alpha(), 1.f);
  EXPECT_GT(b->canvasGroup->Alpha(), 0.f);
  machine->ChangeState<ScreenA>();
  // Long enough for A's abandoned fade-out to have finished and hidden the canvas, had it kept
  // running.
  world.Run(0.5f);
  EXPECT_TRUE(a->canvas->ActiveSelf());
  EXPECT_FLOAT_EQ(a->canvasGroup->Alpha(), 1.f);
  EXPECT_FALSE(b->canvas->ActiveSelf());
  EXPECT_FLOAT_EQ(b->canvasGroup->Alpha(), 0.f);
}

TEST_F(CanvasStates, WithoutTransitionOrGroupShowAndHideAtOnce) {
  ScreenA* plain = MakeState<ScreenA>("Plain", false, false);
  // Has a transition but no group whose alpha could fade, so it must switch at once like the plain
  // one; no frame is stepped in this test.
  ScreenB* noGroup = MakeState<ScreenB>("NoGroup", false, true);
  EXPECT_FALSE(plain->canvas->ActiveSelf());
  EXPECT_FALSE(noGroup->canvas->ActiveSelf());
  machine->ChangeState<ScreenA>();
  EXPECT_TRUE(plain->canvas->ActiveSelf());
  machine->ChangeState<ScreenB>();
  EXPECT_FALSE(plain->canvas->ActiveSelf());
  EXPECT_TRUE(noGroup->canvas->ActiveSelf());
  machine->ChangeState<ScreenA>();
  EXPECT_FALSE(noGroup->canvas->ActiveSelf());
}

TEST_F(CanvasStates, AStateWithoutCanvasDoesNothing) {
  machine->Owner().SetActive(false);
  ScreenA* s = machine->GetState<ScreenA>();
  s->transition = transition;
  machine->Owner().SetActive(true);
  machine->ChangeState<ScreenA>();
  machine->SetCurrentState(nullptr);
  // Gives a fade time to trip over the missing canvas; the empty log shows that none complained.
  world.Step(5);
  EXPECT_EQ(s->canvasGroup.Get(), nullptr);
  EXPECT_TRUE(world.log().Lines().empty());
}

TEST_F(CanvasStates, ThePackagedFadeTransitionIsShared) {
  engine::RegisterEngineTypes(engine::TypeRegistry::Global());
  RegisterAppTypes(engine::TypeRegistry::Global());
  RegisterStateTypes(engine::TypeRegistry::Global());
  RegisterToolkitTypes(engine::TypeRegistry::Global());
  RegisterSoundTypes(engine::TypeRegistry::Global());
  auto asset = engine::Assets::Load<BaseCanvasStateTransition>("FadeCanvasStateTransition");
  ASSERT_NE(dynamic_cast<const FadeCanvasStateTransition*>(asset.get()), nullptr);
  // Handles compare by pointer, so the second load must return the very object the first still
  // holds.
  EXPECT_EQ(asset, engine::Assets::Load<BaseCanvasStateTransition>("FadeCanvasStateTransition"));
}

}  // namespace
