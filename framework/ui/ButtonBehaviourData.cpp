/*
 * Empty defaults, so a derived behaviour overrides only the events it needs.
 */
#include "ui/ButtonBehaviourData.h"

namespace dino {

void ButtonBehaviourData::OnTargetEnabled(engine::SceneObject&) const {}
void ButtonBehaviourData::OnTargetClick(engine::SceneObject&) const {}
void ButtonBehaviourData::OnTargetDown(engine::SceneObject&) const {}
void ButtonBehaviourData::OnTargetUp(engine::SceneObject&) const {}

}  // namespace dino
