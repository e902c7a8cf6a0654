#pragma once
// No overlay shown.
#include "states/BaseCanvasState.h"

namespace dino {

class OverlayNoneState : public BaseCanvasState {};

}  // namespace dino
