#pragma once
// A selectable that raises onClick on a primary click while active and interactable.
#include "engine/assets/PersistentCalls.h"
#include "engine/core/Delegate.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  // Run-time listeners; listeners from scene files join through Press().
  Event<> onClick;
  // Listeners set in the scene file; they run before the run-time ones.
  PersistentCalls onClickCalls;

  void OnPointerClick(const PointerEventData& e) override;

 protected:
  // Raises onClick; overrides add listeners that are kept elsewhere.
  virtual void Press();
};

}  // namespace engine
