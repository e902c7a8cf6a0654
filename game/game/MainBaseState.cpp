/*
 * Gives the main screens the one MainController, looked up on each call.
 */
#include "game/MainBaseState.h"

#include "game/MainController.h"

namespace dino {

MainController* MainBaseState::controller() const { return MainController::Instance(); }

}  // namespace dino
