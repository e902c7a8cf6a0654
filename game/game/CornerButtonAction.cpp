/*
 * Runs the base button action, then passes its own action to the corner, if there is one.
 */
#include "game/CornerButtonAction.h"

namespace dino {

void CornerButtonAction::Execute() {
  ButtonAction::Execute();
  if (GrownUpCorner* c = corner.Get()) c->Do(action);
}

}  // namespace dino
