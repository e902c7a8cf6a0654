#pragma once
// The start screen.
#include "game/MainBaseState.h"

namespace dino {

class MainInicialState : public MainBaseState {};

}  // namespace dino
