#pragma once
// Plays a kind of interface sound on each click of its button.
#include "sound/SFXData.h"
#include "ui/ButtonAction.h"

namespace dino {

class SFXButtonAction : public ButtonAction {
 public:
  void Execute() override;

  SFXData::Type type = SFXData::Type::ButtonDefault;
};

}  // namespace dino
