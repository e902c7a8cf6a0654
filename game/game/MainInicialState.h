#pragma once
// The start screen.
#include "game/MainBaseState.h"

namespace dino {

class MainInicialState : public MainBaseState {
 public:
  std::string TypeName() const override { return "MainInicialState"; }
};

}  // namespace dino
