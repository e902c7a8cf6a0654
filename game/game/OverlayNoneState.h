#pragma once
// No overlay shown.
#include "states/BaseCanvasState.h"

namespace dino {

class OverlayNoneState : public BaseCanvasState {
 public:
  std::string TypeName() const override { return "OverlayNoneState"; }
};

}  // namespace dino
