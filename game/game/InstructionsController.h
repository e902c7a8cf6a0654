#pragma once
// The paged instructions: its children are the pages, one shown at a time,
// with previous and next buttons hidden at the ends.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace dino {

class InstructionsController : public engine::Component {
 public:
  engine::Ref<engine::Button> buttonPrev;
  engine::Ref<engine::Button> buttonNext;

  void ShowStep(int index);
  void NextStep();
  void PrevStep();
  void UpdateNavigation();
  int Step() const { return step; }
  void OnBeforeFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int PageCount() const;
  int step = -1;
};

}  // namespace dino
