#pragma once
// A shared pointer behaviour: what happens to a target object when it is
// enabled, clicked, pressed and released. The base does nothing.
#include "engine/assets/DataAsset.h"

namespace engine {
class SceneObject;
}

namespace dino {

class ButtonBehaviourData : public engine::DataAsset {
 public:
  virtual void OnTargetEnabled(engine::SceneObject& target) const;
  virtual void OnTargetClick(engine::SceneObject& target) const;
  virtual void OnTargetDown(engine::SceneObject& target) const;
  virtual void OnTargetUp(engine::SceneObject& target) const;
};

}  // namespace dino
