#pragma once
// The toolkit's thin layer over the host's selectable element.
#include "engine/ui/Selectable.h"

namespace dino {

class CustomSelectable : public engine::Selectable {
 protected:
  // Shows the current state; a live element that is not interactable shows Disabled.
  void InternalEvaluateAndTransitionToSelectionState(bool instant);
  void OnSetProperty();
};

}  // namespace dino
