#pragma once
// A selection-screen button: starts the round with its drawing.
#include "game/MainButtonAction.h"

namespace dino {

class SelectDinoButtonAction : public MainButtonAction {
 public:
  int desenhoIndex = 0;

  void Execute() override;
};

}  // namespace dino
