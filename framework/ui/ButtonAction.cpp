#include "ui/ButtonAction.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"

namespace dino {

void ButtonAction::OnCreate() {
  if (!Owner().GetComponent<engine::Button>()) Owner().AddComponent<engine::Button>();
  CustomUIBehaviour::OnCreate();
}

void ButtonAction::FindObjects() {
  CustomUIBehaviour::FindObjects();
  if (!button) button = Owner().GetComponent<engine::Button>();
}

// Replaces the base step: an action is not marked dirty by being enabled.
void ButtonAction::OnEnable() {
  if (!button)
    throw std::logic_error(TypeName() + " on " + Owner().Path() + " has no button to listen to");
  button->onClick.Add(this, &ButtonAction::Execute);
}

// Replaces the base step: no tracker to clear, no layout to request.
void ButtonAction::OnDisable() {
  if (button) button->onClick.Remove(this, &ButtonAction::Execute);
}

}  // namespace dino
