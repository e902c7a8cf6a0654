/*
 * Binds Execute to the button's onClick on enable and unbinds it on disable.
 */
#include "ui/CustomButtonAction.h"

#include "engine/core/SceneObject.h"

namespace dino {

void CustomButtonAction::OnCreate() {
  // Must come before the base OnCreate, which runs FindObjects and so looks the button up.
  if (!GetComponent<CustomButton>()) Owner().AddComponent<CustomButton>();
  CustomUIBehaviour::OnCreate();
}

void CustomButtonAction::FindObjects() {
  CustomUIBehaviour::FindObjects();
  // A button assigned beforehand is kept.
  if (!button) button = GetComponent<CustomButton>();
}

void CustomButtonAction::OnEnable() {
  if (CustomButton* b = button.Get()) b->onClick().AddListener(this, &CustomButtonAction::Execute);
}

void CustomButtonAction::OnDisable() {
  if (CustomButton* b = button.Get())
    b->onClick().RemoveListener(this, &CustomButtonAction::Execute);
}

}  // namespace dino
