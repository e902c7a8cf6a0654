#pragma once
// The button that opens and closes the menu it sits in; it spins a full turn
// at each toggle.
#include "ui/ButtonAction.h"
#include "ui/EventArgs.h"
#include "ui/FloatingMenuController.h"

namespace dino {

class FloatingMenuToggleButtonAction : public ButtonAction {
 public:
  static constexpr float kTurnSeconds = 0.6f;

  // The nearest menu on this object or above, looked up at every read.
  FloatingMenuController* menu() const;

  void Execute() override;

 protected:
  void OnBeforeFirstFrame() override;

 private:
  void OnMenuToggled(engine::Object* sender, const EventArgs& args);
};

}  // namespace dino
