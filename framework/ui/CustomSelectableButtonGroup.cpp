/*
 * Keeps a list of registered buttons and turns the others off when one is selected. The list holds
 * plain pointers and owns nothing, so a button has to unregister before it goes away. Changes to
 * other buttons go through setSelected, which bypasses the group rules and onValueChanged, so a
 * notification does not call back into the group.
 */
#include "ui/CustomSelectableButtonGroup.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/SceneObject.h"

namespace dino {

void CustomSelectableButtonGroup::Reflect(engine::TypeBuilder<CustomSelectableButtonGroup>& t) {
  t.Field("allowSwitchOff", &CustomSelectableButtonGroup::m_AllowSwitchOff);
}

void CustomSelectableButtonGroup::RegisterButton(CustomSelectableButton* button) {
  // Registering twice keeps a single entry.
  if (std::find(m_Buttons.begin(), m_Buttons.end(), button) == m_Buttons.end())
    m_Buttons.push_back(button);
}

void CustomSelectableButtonGroup::UnregisterButton(CustomSelectableButton* button) {
  auto it = std::find(m_Buttons.begin(), m_Buttons.end(), button);
  // Unregistering a button that is not listed does nothing.
  if (it != m_Buttons.end()) m_Buttons.erase(it);
}

namespace {
std::string TextOf(const engine::Component* c) {
  if (!c) return "null";
  return c->Owner().Name() + " (" + c->TypeName() + ")";
}
}  // namespace

void CustomSelectableButtonGroup::ValidateButtonIsInGroup(CustomSelectableButton* button) const {
  // Null is rejected first and appears as "null" in the message.
  if (!button || std::find(m_Buttons.begin(), m_Buttons.end(), button) == m_Buttons.end())
    throw std::invalid_argument("CustomSelectableButton " + TextOf(button) +
                                " is not part of CustomSelectableButtonGroup " + TextOf(this));
}

void CustomSelectableButtonGroup::NotifyButtonSelected(CustomSelectableButton* button) {
  // Checked before the loop, so a throw leaves the buttons as they were.
  ValidateButtonIsInGroup(button);
  // By index: a button turned off may change the list under us.
  for (size_t i = 0; i < m_Buttons.size(); ++i)
    if (m_Buttons[i] != button) m_Buttons[i]->setSelected(false);
}

bool CustomSelectableButtonGroup::AnyButtonsOn() const {
  return std::any_of(m_Buttons.begin(), m_Buttons.end(),
                     [](const CustomSelectableButton* b) { return b->m_Selected; });
}

void CustomSelectableButtonGroup::SetAllButtonsOff() {
  const bool old = m_AllowSwitchOff;
  // Code that reads allowSwitchOff during the loop sees true; the earlier value is put back
  // afterwards.
  m_AllowSwitchOff = true;
  for (size_t i = 0; i < m_Buttons.size(); ++i) m_Buttons[i]->setSelected(false);
  m_AllowSwitchOff = old;
}

}  // namespace dino
