#pragma once
// Base of the main screens (start, selection, round).
#include "states/BaseCanvasState.h"

namespace dino {

class MainController;

class MainBaseState : public BaseCanvasState {
 public:
  MainController* controller() const;
};

}  // namespace dino
