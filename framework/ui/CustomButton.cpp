/*
 * Raises onClick for clicks and shows selection states through the shared behaviour asset. A new
 * asset, enabling and SetDirty re-evaluate the current state, which comes back through
 * DoStateTransition. That method hands the state to the asset, or to the base class when no asset
 * is set.
 */
#include "ui/CustomButton.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/ObjectExtensions.h"

namespace dino {

void CustomButton::Reflect(engine::TypeBuilder<CustomButton>& t) {
  t.Base<engine::Selectable>()
      .Field("onClick", &CustomButton::m_OnClick)
      .Field("behaviour", &CustomButton::m_Behaviour);
}

void CustomButton::setBehaviour(std::shared_ptr<const CustomButtonBehaviour> b) {
  // Compares pointers, so an asset edited in place and set again starts no transition.
  if (b == m_Behaviour) return;
  m_Behaviour = std::move(b);
  InternalEvaluateAndTransitionToSelectionState(false);
}

void CustomButton::OnPointerClick(const engine::PointerEventData& e) {
  if (!e.IsPrimary() || !IsActive() || !IsInteractable()) return;
  Press();
}

void CustomButton::OnCreate() {
  CustomSelectable::OnCreate();
  FindObjects();
}

void CustomButton::OnEnable() {
  CustomSelectable::OnEnable();
  SetDirty();
}

void CustomButton::FindObjects() {
  text_ = ObjectExtensions::FindObject<engine::Text>(*this, "Text", false);
  icon_ = ObjectExtensions::FindObject<engine::Image>(*this, "Icon", false);
  engine::Image* bg = ObjectExtensions::FindObject<engine::Image>(*this, "Background", false);
  // Without a "Background" child the Image on the button itself is used, and that may be missing
  // too.
  background_ = bg ? bg : GetComponent<engine::Image>();
  selection_ = ObjectExtensions::FindObject<engine::Image>(*this, "Selection", false);
}

void CustomButton::SetDirty() {
  if (IsActive()) UpdateLayout();
}

void CustomButton::UpdateLayout() { InternalEvaluateAndTransitionToSelectionState(true); }

void CustomButton::Press() {
  m_OnClick.Invoke();
  // Set after the listeners have run, so a transition they trigger does not use up the flag of
  // this press.
  wasPressed = true;
}

void CustomButton::DoStateTransition(SelectionState state, bool instant) {
  if (wasPressed) {
    // One press turns just one transition into Normal; the next shows its own state again.
    wasPressed = false;
    state = SelectionState::Normal;
  }
  if (!m_Behaviour) {
    CustomSelectable::DoStateTransition(state, instant);
    return;
  }
  CustomButtonBehaviour::State mapped;
  switch (state) {
    case SelectionState::Normal:
      mapped = CustomButtonBehaviour::State::Normal;
      break;
    case SelectionState::Highlighted:
      mapped = CustomButtonBehaviour::State::Highlighted;
      break;
    case SelectionState::Pressed:
      mapped = CustomButtonBehaviour::State::Pressed;
      break;
    case SelectionState::Disabled:
      mapped = CustomButtonBehaviour::State::Disabled;
      break;
    default:
      return;  // selected keeps the current look
  }
  m_Behaviour->DoStateTransition(*this, mapped, instant);
}

}  // namespace dino
