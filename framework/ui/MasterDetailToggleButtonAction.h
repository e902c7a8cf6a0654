#pragma once
// Opens or closes the menu of a master-detail page on each click.
#include "engine/core/Object.h"
#include "ui/ButtonAction.h"

namespace dino {

class MasterDetailLayout;

class MasterDetailToggleButtonAction : public ButtonAction {
 public:
  engine::Ref<MasterDetailLayout> layout;

  void Execute() override;
};

}  // namespace dino
