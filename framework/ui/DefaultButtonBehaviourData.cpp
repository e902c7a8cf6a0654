/*
 * Tweens a target's scale to downScale on down and back on up, over the same duration.
 */
#include "ui/DefaultButtonBehaviourData.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace dino {

void DefaultButtonBehaviourData::OnTargetDown(engine::SceneObject& target) const {
  engine::Tweens::Scale(target.GetTransform(), downScale, duration);
}

void DefaultButtonBehaviourData::OnTargetUp(engine::SceneObject& target) const {
  // Ends at scale 1, whatever the scale was before.
  engine::Tweens::Scale(target.GetTransform(), glm::vec3(1.f), duration);
}

}  // namespace dino
