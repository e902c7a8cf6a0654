#pragma once
// Activates a chosen drawing object when bound to a button.
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace dino {

class SelectDraw : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> draw;
  int desenhoIndex = 0;

  void Drawning() {
    if (draw) draw->SetActive(true);
  }
  void OnBeforeFirstFrame() override {}
};

}  // namespace dino
