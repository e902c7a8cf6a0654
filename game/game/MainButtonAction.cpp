/*
 * Turns a button's action into one call on the main controller, which is looked up at the tap. The
 * base class's Execute runs first, and with no controller the tap goes no further.
 */
#include "game/MainButtonAction.h"

#include "game/MainController.h"

namespace dino {

MainController* MainButtonAction::controller() const { return MainController::Instance(); }

void MainButtonAction::Execute() {
  ButtonAction::Execute();
  MainController* c = controller();
  if (!c) return;
  switch (action) {
    case Actions::ShowInicial:
      c->ShowInicial();
      break;
    case Actions::ShowSelecao:
      c->ShowSelecao();
      break;
    case Actions::ShowInstrucoes:
      c->ToggleInstrucoes(true);
      break;
    case Actions::HideInstrucoes:
      c->ToggleInstrucoes(false);
      break;
    default:
      break;  // ShowGame belongs to SelectDinoButtonAction; unset does nothing
  }
}

}  // namespace dino
