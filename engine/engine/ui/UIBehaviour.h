#pragma once
// Base of UI components: a component that lives on a rectangle.
#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class UIBehaviour : public Component {
 public:
  // Enabled and on an object active in the hierarchy.
  virtual bool IsActive() const { return IsActiveAndEnabled(); }
  // The object's rectangle, added in place of a plain transform if needed.
  RectTransform& GetRectTransform();

  void OnCreate() override;
};

}  // namespace engine
