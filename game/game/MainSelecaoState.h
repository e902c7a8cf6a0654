#pragma once
// The drawing selection screen.
#include "game/MainBaseState.h"

namespace dino {

class MainSelecaoState : public MainBaseState {};

}  // namespace dino
