/*
 * Turns pointer, selection and enable events into the look of a control. The handlers record flags
 * and re-evaluate; currentSelectionState derives one state from the flags and interactability, and
 * DoStateTransition shows it, so no stored state can disagree with the flags. The selected object
 * belongs to the event system: code here asks it for a change, and hasSelection_ follows through
 * OnSelect and OnDeselect. OnEnable brings that flag up to date and OnDisable clears it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool v) {
  if (v == interactable_) return;
  interactable_ = v;
  if (!v) {
    // The selection is dropped only if this object holds it; another object's selection stays.
    if (EventSystem* es = EventSystem::Of(GetRuntime()); es && es->CurrentSelected() == OwnerPtr())
      es->SetSelectedGameObject(nullptr);
  }
  EvaluateAndTransitionToSelectionState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && (!OwnerPtr() || CanvasGroup::AllowsInteraction(Owner()));
}

void Selectable::SetTransition(Transition t) {
  if (t == transition_) return;
  transition_ = t;
  EvaluateAndTransitionToSelectionState(true);
}

// The order of the tests is the priority. With the pointer inside, pressed and selected all at
// once the result is Pressed; after the release it is Selected, and Highlighted shows only once
// the selection has gone.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

bool Selectable::IsPressed() const { return IsActive() && IsInteractable() && isPointerDown_; }

bool Selectable::IsHighlighted() const {
  return IsActive() && IsInteractable() && isPointerInside_ && !isPointerDown_ && !hasSelection_;
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::Of(GetRuntime())) es->SetSelectedGameObject(OwnerPtr());
}

void Selectable::OnCanvasGroupChanged() { EvaluateAndTransitionToSelectionState(); }

void Selectable::EvaluateAndTransitionToSelectionState(bool instant) {
  // While inactive the flags may still change but nothing is shown; OnEnable catches up.
  if (!IsActive()) return;
  DoStateTransition(currentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (transition_ != Transition::ColorTint) return;
  const ColorBlock& c = colors_;
  Color color = c.normalColor;
  switch (state) {
    case SelectionState::Normal:
      color = c.normalColor;
      break;
    case SelectionState::Highlighted:
      color = c.highlightedColor;
      break;
    case SelectionState::Pressed:
      color = c.pressedColor;
      break;
    case SelectionState::Selected:
      color = c.selectedColor;
      break;
    case SelectionState::Disabled:
      color = c.disabledColor;
      break;
  }
  float m = c.colorMultiplier;
  // The multiplier scales alpha as well: the default disabled alpha of 128/255 with a multiplier
  // of 0.5 becomes 64/255.
  StartColorTween({color.r * m, color.g * m, color.b * m, color.a * m}, instant);
}

void Selectable::StartColorTween(const Color& target, bool instant) {
  if (Graphic* g = targetGraphic_.Get())
    g->CrossFadeColor(target, instant ? 0.f : colors_.fadeDuration, true);
}

void Selectable::OnPointerEnter(const PointerEventData&) {
  isPointerInside_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(const PointerEventData&) {
  isPointerInside_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerDown(const PointerEventData& e) {
  if (!e.IsPrimary()) return;
  if (IsInteractable()) Select();
  // Recorded even when not interactable: the state stays Disabled, but evaluates to Pressed if
  // interaction is allowed again before the release.
  isPointerDown_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(const PointerEventData& e) {
  if (!e.IsPrimary()) return;
  isPointerDown_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(const PointerEventData*) {
  hasSelection_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(const PointerEventData*) {
  hasSelection_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnCreate() {
  UIBehaviour::OnCreate();
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
  // Picks up a selection this object already holds, without relying on a new OnSelect.
  if (EventSystem* es = EventSystem::Of(GetRuntime()); es && es->CurrentSelected() == OwnerPtr())
    hasSelection_ = true;
  isPointerDown_ = false;
  // No fade here, so the element appears in its state at once.
  DoStateTransition(currentSelectionState(), true);
}

void Selectable::OnDisable() {
  isPointerInside_ = false;
  isPointerDown_ = false;
  hasSelection_ = false;
  if (Runtime* rt = GetRuntime())
    if (auto* es = rt->FindService<EventSystem>(); es && es->CurrentSelected() == OwnerPtr())
      es->SetSelectedGameObject(nullptr);
  // Straight back to the plain look; derived looks may already be gone.
  if (transition_ == Transition::ColorTint) StartColorTween(Color::White(), true);
}

}  // namespace engine
