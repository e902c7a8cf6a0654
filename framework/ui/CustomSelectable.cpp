/*
 * Passes the current selection state to the virtual DoStateTransition, with Disabled taking its
 * place on a live element that is not interactable.
 */
#include "ui/CustomSelectable.h"

namespace dino {

void CustomSelectable::InternalEvaluateAndTransitionToSelectionState(bool instant) {
  SelectionState state = currentSelectionState();
  if (IsActive() && !IsInteractable()) state = SelectionState::Disabled;
  DoStateTransition(state, instant);
}

void CustomSelectable::OnSetProperty() { InternalEvaluateAndTransitionToSelectionState(false); }

}  // namespace dino
