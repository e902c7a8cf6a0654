/*
 * Moves the main scene between its screens by changing state on two separate machines, one for the
 * screen and one for the overlay, so opening an overlay leaves the screen in its state. Each of
 * these changes also asks the floating menu to close. An unset machine, menu or button just skips
 * its own step.
 */
#include "game/MainController.h"

#include "game/MainGameState.h"
#include "game/MainInicialState.h"
#include "game/MainSelecaoState.h"
#include "game/OverlayGrownUpsState.h"
#include "game/OverlayInstrucoesState.h"
#include "game/OverlayNoneState.h"

namespace dino {

void MainController::OnCreate() {
  // The controller needs its main machine on its own object.
  StateMachine* machine = Owner().GetComponent<StateMachine>();
  if (!machine) machine = Owner().AddComponent<StateMachine>();
  mainStates = machine;
}

void MainController::OnBeforeFirstFrame() {
  ToggleInstrucoes(false);
  // Closes the menu at once, over the gradual close that ToggleInstrucoes has just asked for.
  ToggleFloatingMenu(false, true);
  ShowInicial();
}

void MainController::ShowInicial() {
  ToggleRestartButton(false);
  if (StateMachine* m = mainStates.Get()) m->ChangeState<MainInicialState>();
  ToggleFloatingMenu(false, false);
}

void MainController::ShowSelecao() {
  ToggleRestartButton(false);
  if (StateMachine* m = mainStates.Get()) m->ChangeState<MainSelecaoState>();
  ToggleFloatingMenu(false, false);
}

void MainController::ShowGame(int index) {
  ToggleRestartButton(true);
  // Must be set before the state change, because MainGameState::Enter reads it to lay out the
  // drawing.
  desenhoIndex = index;
  if (StateMachine* m = mainStates.Get()) m->ChangeState<MainGameState>();
  ToggleFloatingMenu(false, false);
}

void MainController::ToggleGrownUps(bool enabled) {
  if (StateMachine* m = overlayStates.Get()) {
    if (enabled)
      m->ChangeState<OverlayGrownUpsState>();
    else
      m->ChangeState<OverlayNoneState>();
  }
  ToggleFloatingMenu(false, false);
}

void MainController::ToggleInstrucoes(bool enabled) {
  if (StateMachine* m = overlayStates.Get()) {
    if (enabled)
      m->ChangeState<OverlayInstrucoesState>();
    else
      m->ChangeState<OverlayNoneState>();
  }
  ToggleFloatingMenu(false, false);
}

void MainController::ToggleFloatingMenu(bool enabled, bool instant) {
  if (FloatingMenuController* menu = floatingMenu.Get()) menu->ToggleMenu(enabled, instant);
}

// The menu's open width and the button change together: 850 with the button, 690 without.
void MainController::ToggleRestartButton(bool enabled) {
  if (FloatingMenuController* menu = floatingMenu.Get())
    menu->SetOpenWidth(enabled ? kOpenWidthWithRestart : kOpenWidthWithoutRestart);
  if (engine::SceneObject* button = floatingMenuRestartButton.Get()) button->SetActive(enabled);
}

}  // namespace dino
