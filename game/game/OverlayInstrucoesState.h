#pragma once
// The instructions overlay.
#include "states/BaseCanvasState.h"

namespace dino {

class OverlayInstrucoesState : public BaseCanvasState {
 public:
  std::string TypeName() const override { return "OverlayInstrucoesState"; }
};

}  // namespace dino
