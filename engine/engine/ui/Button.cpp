/*
 * Passes primary clicks on an active, interactable button to both of its listener lists.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData& e) {
  if (!e.IsPrimary() || !IsActive() || !IsInteractable()) return;
  Press();
}

void Button::Press() {
  onClickCalls.Invoke();
  onClick.Invoke();
}

}  // namespace engine
