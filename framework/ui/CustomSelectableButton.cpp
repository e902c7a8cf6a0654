/*
 * Adds a lasting on/off value to the button and keeps it in step with an optional group. A press
 * goes through SetSelected, which applies the group rules and reports the value, and then raises
 * the ordinary click. Enabling registers the button with its group.
 */
#include "ui/CustomSelectableButton.h"

#include "engine/assets/TypeBuilder.h"
#include "ui/CustomSelectableButtonGroup.h"

namespace dino {

void CustomSelectableButton::Reflect(engine::TypeBuilder<CustomSelectableButton>& t) {
  t.Base<CustomButton>()
      .Field("selected", &CustomSelectableButton::m_Selected)
      .Field("onValueChanged", &CustomSelectableButton::m_OnValueChanged)
      .Field("group", &CustomSelectableButton::m_Group);
}

void CustomSelectableButton::setSelected(bool v) {
  if (v == m_Selected) return;
  m_Selected = v;
  InternalEvaluateAndTransitionToSelectionState(false);
}

void CustomSelectableButton::SetSelected(bool value, bool sendCallback) {
  m_Selected = value;
  if (CustomSelectableButtonGroup* g = m_Group.Get(); g && IsActive()) {
    // m_Selected is already stored, so AnyButtonsOn sees the new value. Turning off the only
    // button that is on finds none left and, without switch-off, turns it on again.
    if (m_Selected || (!g->AnyButtonsOn() && !g->allowSwitchOff())) {
      m_Selected = true;
      g->NotifyButtonSelected(this);
    }
  }
  // Fires even when the value did not change or the group rule reversed it.
  if (sendCallback) m_OnValueChanged.Invoke(this);
}

void CustomSelectableButton::Press() {
  if (!IsActive() || !IsInteractable() || m_Selected) return;
  // Selecting first lets onClick listeners see the new value.
  SetSelected(true, true);
  CustomButton::Press();
}

void CustomSelectableButton::FindObjects() { CustomButton::FindObjects(); }

void CustomSelectableButton::DoStateTransition(SelectionState state, bool instant) {
  CustomButton::DoStateTransition(m_Selected ? SelectionState::Highlighted : state, instant);
}

void CustomSelectableButton::OnEnable() {
  CustomButton::OnEnable();
  SetToggleGroup(m_Group.Get(), false);
}

void CustomSelectableButton::OnDisable() {
  SetToggleGroup(nullptr, false);
  CustomButton::OnDisable();
}

void CustomSelectableButton::SetToggleGroup(CustomSelectableButtonGroup* newGroup,
                                            bool setMemberValue) {
  CustomSelectableButtonGroup* previous = m_Group.Get();
  if (previous) previous->UnregisterButton(this);
  // With setMemberValue false the group is remembered, so OnEnable can register with it again.
  if (setMemberValue) m_Group = newGroup;
  CustomSelectableButtonGroup* current = m_Group.Get();
  if (current && IsActive()) current->RegisterButton(this);
  // Runs after registration, since the group throws for a button it does not hold. OnEnable passes
  // the group already stored and so notifies nobody.
  if (newGroup && newGroup != previous && m_Selected && IsActive())
    current->NotifyButtonSelected(this);
}

}  // namespace dino
