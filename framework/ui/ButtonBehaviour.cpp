/*
 * Forwards enabling, clicks, presses and releases to the data asset with its own object as the
 * target. The pointer details are dropped on the way.
 */
#include "ui/ButtonBehaviour.h"

#include "engine/core/SceneObject.h"

namespace dino {

void ButtonBehaviour::OnEnable() {
  if (data) data->OnTargetEnabled(Owner());
}

void ButtonBehaviour::OnPointerClick(const engine::PointerEventData&) {
  if (data) data->OnTargetClick(Owner());
}

void ButtonBehaviour::OnPointerDown(const engine::PointerEventData&) {
  if (data) data->OnTargetDown(Owner());
}

void ButtonBehaviour::OnPointerUp(const engine::PointerEventData&) {
  if (data) data->OnTargetUp(Owner());
}

}  // namespace dino
