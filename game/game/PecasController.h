#pragma once
// A hook of the round's scene with designer fields; it does nothing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace dino {

class PecasController : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Parabens;
  engine::Ref<engine::SceneObject> desenhofinal;
  float timerDesenhofinal = 0.f;

  void TestFinish() {}
  void OnBeforeFirstFrame() override {}
  void OnFrame() override {}
};

}  // namespace dino
