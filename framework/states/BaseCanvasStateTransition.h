#pragma once
// How a canvas state shows and hides its canvas; a shared data asset, so one
// asset may serve many states. The base does nothing.
#include "engine/assets/DataAsset.h"

namespace dino {

class BaseCanvasState;

class BaseCanvasStateTransition : public engine::DataAsset {
 public:
  virtual void Init(BaseCanvasState& state) const;
  virtual void Enter(BaseCanvasState& state) const;
  virtual void Exit(BaseCanvasState& state) const;

 protected:
  BaseCanvasStateTransition() = default;
};

}  // namespace dino
