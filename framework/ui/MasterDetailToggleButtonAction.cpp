/*
 * Runs the base action, then toggles the linked page's menu, if set.
 */
#include "ui/MasterDetailToggleButtonAction.h"

#include "ui/MasterDetailLayout.h"

namespace dino {

void MasterDetailToggleButtonAction::Execute() {
  ButtonAction::Execute();
  if (MasterDetailLayout* l = layout.Get()) l->ToggleMenu();
}

}  // namespace dino
