#pragma once
// Escape and the back key of phones and browsers do what the on-screen back
// does where the child is: put a piece picked by the keys back home, close
// the instructions or the open menu first, else leave the round for the
// selection, the selection for the start screen; on the start screen nothing.
#include "engine/core/Component.h"

namespace dino {

class BackKeyNavigation : public engine::Component {
 public:
  void OnFrame() override;
  // One back step; false when there was nothing to go back from.
  static bool Back();
};

}  // namespace dino
