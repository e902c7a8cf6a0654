/*
 * Runs the base ButtonAction first, then hands its digit to the gate if one is set.
 */
#include "game/GateKeyAction.h"

#include "game/GrownUpGate.h"

namespace dino {

void GateKeyAction::Execute() {
  ButtonAction::Execute();
  if (GrownUpGate* g = gate.Get()) g->Press(digit);
}

}  // namespace dino
