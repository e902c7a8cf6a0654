#pragma once
// Fades the state's canvas group in and out over 0.3 s and brings an
// entering canvas to the front; without a group, shows and hides at once.
#include "states/BaseCanvasStateTransition.h"

namespace dino {

class FadeCanvasStateTransition : public BaseCanvasStateTransition {
 public:
  static constexpr float kDuration = 0.3f;

  void Init(BaseCanvasState& state) const override;
  void Enter(BaseCanvasState& state) const override;
  void Exit(BaseCanvasState& state) const override;
  void DoTransition(BaseCanvasState& state, bool active, bool instant) const;
};

}  // namespace dino
