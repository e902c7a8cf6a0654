#pragma once
// Keeps at most one of its buttons on; optionally none. The buttons register
// themselves while they are enabled on an active object.
#include <ranges>
#include <vector>

#include "engine/ui/UIBehaviour.h"
#include "ui/CustomSelectableButton.h"

namespace dino {

class CustomSelectableButtonGroup : public engine::UIBehaviour {
 public:
  bool allowSwitchOff() const { return m_AllowSwitchOff; }
  void setAllowSwitchOff(bool v) { m_AllowSwitchOff = v; }

  void RegisterButton(CustomSelectableButton* button);
  void UnregisterButton(CustomSelectableButton* button);
  // Turns every other registered button off; std::invalid_argument when
  // `button` is not registered here.
  void NotifyButtonSelected(CustomSelectableButton* button);
  bool AnyButtonsOn() const;
  // The buttons that are on, filtered as the sequence is walked.
#ifdef __EMSCRIPTEN__
  // This standard library has no views::filter: a copy.
  std::vector<CustomSelectableButton*> ActiveButtons() const {
    std::vector<CustomSelectableButton*> on;
    for (auto* b : m_Buttons)
      if (b->m_Selected) on.push_back(b);
    return on;
  }
#else
  auto ActiveButtons() const {
    return m_Buttons | std::views::filter([](CustomSelectableButton* b) { return b->m_Selected; });
  }
#endif
  // Even when switch-off is not allowed.
  void SetAllButtonsOff();

  const std::vector<CustomSelectableButton*>& Buttons() const { return m_Buttons; }

 private:
  friend class engine::TypeRegistry;
  static void Reflect(engine::TypeBuilder<CustomSelectableButtonGroup>& t);

  void ValidateButtonIsInGroup(CustomSelectableButton* button) const;

  bool m_AllowSwitchOff = false;
  std::vector<CustomSelectableButton*> m_Buttons;
};

}  // namespace dino
