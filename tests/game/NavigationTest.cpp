/*
 * Presses navigation buttons and checks the screen, the overlay, the side menu and the restart
 * button that result. An action's Execute goes through the main controller, which drives two state
 * machines: one for the screens and one for the overlay on top of them. RoundWorld builds all of
 * this, and the fixture runs one frame before a test starts, so the start states have been
 * entered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RoundWorld.h"
#include "engine/core/SceneObject.h"
#include "game/MainBaseState.h"
#include "game/MainButtonAction.h"
#include "game/SelectDinoButtonAction.h"

using namespace dino;
using game_test::RoundWorld;
using testing_support::HeadlessTest;

namespace {

class NavigationTest : public HeadlessTest {
 protected:
  void SetUp() override { world.Step(); }

  template <class A = MainButtonAction>
  A* Action(MainButtonAction::Actions action) {
    // Each call makes a new button object. The type parameter lets a test get the derived action
    // and set its further fields.
    auto* a = world.Create("Button")->AddComponent<A>();
    a->action = action;
    return a;
  }
  // Closes the menu at once after opening it, so each press shows its own close.
  void OpenMenu() {
    // A press is expected to close the menu, so it has to be open beforehand or the check would
    // prove nothing.
    r.menu->ToggleMenu(true, true);
    ASSERT_TRUE(r.menu->Open());
  }
  RoundWorld r{world};
};

}  // namespace

TEST_F(NavigationTest, StartsWithoutOverlayOnTheStartScreenWithTheMenuClosed) {
  EXPECT_EQ(r.Screen(), r.main->mainStates->GetState<MainInicialState>());
  EXPECT_EQ(r.OverlayScreen(), r.overlay->GetState<OverlayNoneState>());
  EXPECT_FALSE(r.menu->Open());
  EXPECT_EQ(r.menu->OpenWidth(), 690.f);
  EXPECT_FALSE(r.restartButton->ActiveSelf());
  EXPECT_TRUE(r.inicialCanvas->ActiveSelf());
  EXPECT_FALSE(r.gameCanvas->ActiveSelf());
}

TEST_F(NavigationTest, TheButtonTable) {
  using A = MainButtonAction::Actions;
  State* inicial = r.main->mainStates->GetState<MainInicialState>();
  State* selecao = r.main->mainStates->GetState<MainSelecaoState>();
  State* none = r.overlay->GetState<OverlayNoneState>();
  State* instrucoes = r.overlay->GetState<OverlayInstrucoesState>();
  // Made outside the table because the drawing's index has to be set before the press.
  auto* dino = Action<SelectDinoButtonAction>(A::ShowGame);
  dino->desenhoIndex = 4;

  struct Row {
    const char* name;
    std::function<void()> press;
    State* screen;
    State* overlay;
    float width;  // 0: unchanged
    bool restart;
  } rows[] = {
      {"ShowSelecao", [&] { Action(A::ShowSelecao)->Execute(); }, selecao, none, 690, false},
      {"ShowGame", [&] { dino->Execute(); }, r.game, none, 850, true},
      {"ShowInstrucoes", [&] { Action(A::ShowInstrucoes)->Execute(); }, r.game, instrucoes, 850,
       true},
      {"ShowInstrucoes again", [&] { Action(A::ShowInstrucoes)->Execute(); }, r.game, instrucoes,
       850, true},
      {"HideInstrucoes", [&] { Action(A::HideInstrucoes)->Execute(); }, r.game, none, 850, true},
      {"ShowInicial", [&] { Action(A::ShowInicial)->Execute(); }, inicial, none, 690, false},
      {"ShowInicial again", [&] { Action(A::ShowInicial)->Execute(); }, inicial, none, 690, false},
      {"ShowGame on a plain action", [&] { Action(A::ShowGame)->Execute(); }, inicial, none, 690,
       false},
      {"unset action", [&] { Action(static_cast<A>(0))->Execute(); }, inicial, none, 690, false},
  };
  // The rows share one world and run in order, each starting from the state the last one left. The
  // instructions rows expect the game screen only because ShowGame came before them, so moving a
  // row changes what it should expect.
  for (const Row& row : rows) {
    OpenMenu();
    row.press();
    EXPECT_EQ(r.Screen(), row.screen) << row.name;
    EXPECT_EQ(r.OverlayScreen(), row.overlay) << row.name;
    // The menu is 690 wide without the restart button and 850 with it, so width and button change
    // together.
    EXPECT_EQ(r.menu->OpenWidth(), row.width) << row.name;
    EXPECT_EQ(r.restartButton->ActiveSelf(), row.restart) << row.name;
    // These two rows are known by name, so renaming one means changing it here too. Their presses
    // do nothing, and the menu therefore stays open.
    bool acts = std::string(row.name) != "ShowGame on a plain action" &&
                std::string(row.name) != "unset action";
    EXPECT_EQ(r.menu->Open(), !acts) << row.name << ": every press closes the menu";
    world.Step();
  }
  // The chosen index outlives the game screen: going back to the start and a plain ShowGame both
  // leave it at 4.
  EXPECT_EQ(r.main->desenhoIndex, 4);
  EXPECT_TRUE(r.inicialCanvas->ActiveSelf());
  EXPECT_FALSE(r.instrucoesCanvas->ActiveSelf());
}

TEST_F(NavigationTest, ASelectDinoButtonWithAnotherActionIsAPlainNavigationButton) {
  auto* a = Action<SelectDinoButtonAction>(MainButtonAction::Actions::ShowSelecao);
  a->desenhoIndex = 2;
  a->Execute();
  EXPECT_EQ(r.Screen(), r.main->mainStates->GetState<MainSelecaoState>());
  // The index of 2 is passed on only with ShowGame; here the controller keeps its 0.
  EXPECT_EQ(r.main->desenhoIndex, 0);
}

TEST_F(NavigationTest, ControllerRecordUsesItsOwnMachine) {
  // A second machine elsewhere in the world, which the controller must not pick up in place of the
  // one on its own object.
  auto* elsewhere = world.Create("Other")->AddComponent<StateMachine>();
  (void)elsewhere;
  EXPECT_EQ(r.main->mainStates.Get(), r.main->Owner().GetComponent<StateMachine>());
  EXPECT_EQ(r.game->controller(), MainController::Instance());
  EXPECT_EQ(r.main->mainStates->GetState<MainSelecaoState>()->controller(), r.main);

  // Adding a controller to an object without a machine adds one.
  auto* bare = world.Create("Bare");
  // Kept inactive while the controller is added; the machine is looked for once the object has
  // been activated.
  bare->SetActive(false);
  auto* second = bare->AddComponent<MainController>();
  bare->SetActive(true);
  ASSERT_NE(bare->GetComponent<StateMachine>(), nullptr);
  EXPECT_EQ(second->mainStates.Get(), bare->GetComponent<StateMachine>());
}
