#pragma once
// Base of components that do one thing when the CustomButton on their object
// is clicked, from enable to disable.
#include "engine/core/Object.h"
#include "ui/CustomButton.h"
#include "ui/CustomUIBehaviour.h"

namespace dino {

class CustomButtonAction : public CustomUIBehaviour {
 public:
  engine::Ref<CustomButton> button;

  virtual void Execute() {}

 protected:
  // Adds the button the action needs when the object has none.
  void OnCreate() override;
  void FindObjects() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace dino
