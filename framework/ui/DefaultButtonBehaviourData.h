#pragma once
// Shrinks the pressed target and grows it back on release.
#include <glm/glm.hpp>

#include "ui/ButtonBehaviourData.h"

namespace dino {

class DefaultButtonBehaviourData : public ButtonBehaviourData {
 public:
  glm::vec3 downScale{0.9f, 0.9f, 1.f};
  float duration = 0.1f;

  void OnTargetDown(engine::SceneObject& target) const override;
  void OnTargetUp(engine::SceneObject& target) const override;
};

}  // namespace dino
