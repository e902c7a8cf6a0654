/*
 * Restarts the round when the action is Restart; another action or an unset game does nothing.
 */
#include "game/GameButtonAction.h"

#include "game/MainGameState.h"

namespace dino {

void GameButtonAction::Execute() {
  if (action != Actions::Restart) return;
  if (MainGameState* g = game.Get()) g->RestartGame();
}

}  // namespace dino
