#pragma once
// The grown-ups' overlay: the gate's check, then the corner.
#include "states/BaseCanvasState.h"

namespace dino {

class OverlayGrownUpsState : public BaseCanvasState {};

}  // namespace dino
