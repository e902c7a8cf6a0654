/*
 * Empty steps: with this base as its transition, a state leaves its canvas untouched.
 */
#include "states/BaseCanvasStateTransition.h"

namespace dino {

void BaseCanvasStateTransition::Init(BaseCanvasState&) const {}
void BaseCanvasStateTransition::Enter(BaseCanvasState&) const {}
void BaseCanvasStateTransition::Exit(BaseCanvasState&) const {}

}  // namespace dino
