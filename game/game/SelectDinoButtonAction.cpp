/*
 * Runs the base button action first, then starts the round if the action is ShowGame.
 */
#include "game/SelectDinoButtonAction.h"

#include "game/MainController.h"

namespace dino {

void SelectDinoButtonAction::Execute() {
  MainButtonAction::Execute();
  if (action != Actions::ShowGame) return;
  if (MainController* c = controller()) c->ShowGame(desenhoIndex);
}

}  // namespace dino
