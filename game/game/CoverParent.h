#pragma once
// Sizes its rectangle to cover its parent's while keeping its picture's
// proportions (a background on any window shape): centred, the edges that
// stick out are cut off by the screen, nothing is stretched.
#include "engine/core/Component.h"

namespace dino {

class CoverParent : public engine::Component {
 public:
  void OnAfterFrame() override;
};

}  // namespace dino
