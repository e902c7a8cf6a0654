#pragma once
// A key of the grown-ups' corner: asks the corner for its action.
#include "engine/core/Object.h"
#include "game/GrownUpCorner.h"
#include "ui/ButtonAction.h"

namespace dino {

class CornerButtonAction : public ButtonAction {
 public:
  GrownUpCorner::Action action = GrownUpCorner::Action::VoiceNext;
  engine::Ref<GrownUpCorner> corner;

  void Execute() override;
};

}  // namespace dino
