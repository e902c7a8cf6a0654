#pragma once
// Ties itself to the button on its object and runs Execute on every click,
// from enable to disable. Several actions on one button all run.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "ui/CustomUIBehaviour.h"

namespace dino {

class ButtonAction : public CustomUIBehaviour {
 public:
  ButtonAction() = default;

  virtual void Execute() {}

  engine::Ref<engine::Button> button;

 protected:
  // Adds the button the action needs when the object has none.
  void OnCreate() override;
  void FindObjects() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace dino
