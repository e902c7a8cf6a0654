#pragma once
// The drawing selection screen.
#include "game/MainBaseState.h"

namespace dino {

class MainSelecaoState : public MainBaseState {
 public:
  std::string TypeName() const override { return "MainSelecaoState"; }
};

}  // namespace dino
