#pragma once
// A screen state that owns one canvas object: shown while current, hidden
// otherwise, at once or through its transition asset.
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "states/BaseCanvasStateTransition.h"
#include "states/State.h"

namespace dino {

class BaseCanvasState : public State {
 public:
  void Enter() override;
  void Exit() override;

  engine::Ref<engine::SceneObject> canvas;
  std::shared_ptr<const BaseCanvasStateTransition> transition;
  // The canvas's group, found on creation; not for the designer.
  engine::Ref<engine::CanvasGroup> canvasGroup;

 protected:
  // Derived states that override it call this first.
  void OnCreate() override;
};

}  // namespace dino
