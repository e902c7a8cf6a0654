/*
 * Pages through the children of its own object: ShowStep switches on the child whose sibling index
 * equals the step, switches the others off, then sets the buttons to match. The click handlers are
 * attached in OnEnable and taken off in OnDisable, so a disabled controller does not turn pages.
 */
#include "game/InstructionsController.h"

#include "engine/core/SceneObject.h"

namespace dino {

int InstructionsController::PageCount() const { return static_cast<int>(Owner().ChildCount()); }

void InstructionsController::OnBeforeFirstFrame() { ShowStep(0); }

void InstructionsController::OnEnable() {
  if (engine::Button* next = buttonNext.Get())
    next->onClick.Add(this, &InstructionsController::NextStep);
  if (engine::Button* prev = buttonPrev.Get())
    prev->onClick.Add(this, &InstructionsController::PrevStep);
}

void InstructionsController::OnDisable() {
  if (engine::Button* next = buttonNext.Get())
    next->onClick.Remove(this, &InstructionsController::NextStep);
  if (engine::Button* prev = buttonPrev.Get())
    prev->onClick.Remove(this, &InstructionsController::PrevStep);
}

void InstructionsController::ShowStep(int index) {
  step = index;
  for (engine::SceneObject* page : Owner().Children())
    page->SetActive(page->SiblingIndex() == index);
  UpdateNavigation();
}

void InstructionsController::NextStep() {
  if (step < PageCount() - 1) ++step;
  ShowStep(step);
}

void InstructionsController::PrevStep() {
  if (step > 0) --step;
  ShowStep(step);
}

// With three pages, step 0 hides previous and step 2 hides next; with one page or none, step 0
// hides both.
void InstructionsController::UpdateNavigation() {
  if (engine::Button* prev = buttonPrev.Get()) prev->Owner().SetActive(step > 0);
  if (engine::Button* next = buttonNext.Get()) next->Owner().SetActive(step < PageCount() - 1);
}

}  // namespace dino
