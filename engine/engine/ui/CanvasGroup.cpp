/*
 * Holds a group's alpha and interaction settings and spreads their changes. Alpha and raycast
 * blocking only request a redraw; the other settings, and enabling or disabling, go through
 * Changed(), which also notifies the Selectables below.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIHooks.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
  if (a == alpha_) return;
  alpha_ = a;
  ui_detail::RequestRedraw(*this);
}

void CanvasGroup::SetInteractable(bool v) {
  if (v == interactable_) return;
  interactable_ = v;
  Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool v) {
  if (v == blocksRaycasts_) return;
  blocksRaycasts_ = v;
  // Nothing looks different, but the hit test's list of drawn items changes.
  ui_detail::RequestRedraw(*this);
}

void CanvasGroup::SetIgnoreParentGroups(bool v) {
  if (v == ignoreParentGroups_) return;
  ignoreParentGroups_ = v;
  Changed();
}

void CanvasGroup::OnEnable() {
  RectTransform& rt = GetRectTransform();
  if (!rt.group_) rt.group_ = this;
  Changed();
}

void CanvasGroup::OnDisable() {
  if (auto* rt = Owner().GetTransform().AsRect(); rt && rt->group_ == this) rt->group_ = nullptr;
  Changed();
}

void CanvasGroup::Changed() {
  ui_detail::RequestRedraw(*this);
  // Selectables below show their disabled look when interaction is taken away.
  if (!OwnerPtr() || !Owner().ActiveInHierarchy()) return;
  for (Selectable* s : Owner().GetComponentsInChildren<Selectable>()) s->OnCanvasGroupChanged();
}

// Walks from the object to the root on each call with nothing cached, so a change of parent or
// group needs no update here.
bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->IsActiveAndEnabled()) continue;
      if (!g->interactable_) return false;
      // Tested after `interactable_`, so a group that ignores its parents can still refuse by
      // itself. Returning here also skips any later group on the same object.
      if (g->ignoreParentGroups_) return true;
    }
  }
  return true;
}

}  // namespace engine
