/*
 * Moves the page stack one step, then switches active objects by comparing the page shown before
 * with the one shown after.
 */
#include "ui/gallery/NavigationButtonAction.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace dino {

engine::RectTransform* NavigationButtonAction::Shown() const {
  engine::RectTransform* top = navigation ? navigation->CurrentPage() : nullptr;
  return top ? top : home.Get();
}

void NavigationButtonAction::Execute() {
  if (!navigation) return;
  engine::RectTransform* before = Shown();
  if (page)
    navigation->Push(page.Get());
  else
    navigation->Pop();
  engine::RectTransform* after = Shown();
  // Without this, a page that stays on top would be switched off and on again.
  if (before == after) return;
  if (before) before->Owner().SetActive(false);
  if (after) after->Owner().SetActive(true);
}

}  // namespace dino
