#pragma once
// The instructions overlay.
#include "states/BaseCanvasState.h"

namespace dino {

class OverlayInstrucoesState : public BaseCanvasState {};

}  // namespace dino
