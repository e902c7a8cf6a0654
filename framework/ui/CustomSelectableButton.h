#pragma once
// A toolkit button that stays on once pressed. In a group, turning one on
// turns the others off; a selected button shows the Highlighted look.
#include "engine/core/Object.h"
#include "ui/CustomButton.h"
#include "ui/UIEvent.h"

namespace dino {

class CustomSelectableButtonGroup;

class CustomSelectableButton : public CustomButton {
 public:
  // Reports the button whose value was set with a callback.
  class CustomSelectableButtonEvent : public UIEvent<CustomSelectableButton*> {};

  bool selected() const { return m_Selected; }
  // Stores and animates the look; neither the group nor onValueChanged hears of it.
  void setSelected(bool v);
  bool IsSelected() const { return m_Selected; }

  CustomSelectableButtonEvent& onValueChanged() { return m_OnValueChanged; }
  void setOnValueChanged(const CustomSelectableButtonEvent& e) { m_OnValueChanged = e; }

  CustomSelectableButtonGroup* group() const { return m_Group.Get(); }
  void setGroup(CustomSelectableButtonGroup* g) { SetToggleGroup(g, true); }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Applies the group rules: with switch-off not allowed, the last button on stays on.
  virtual void SetSelected(bool value, bool sendCallback);
  void Press() override;
  void FindObjects() override;
  void DoStateTransition(SelectionState state, bool instant) override;

 private:
  friend class engine::TypeRegistry;
  friend class CustomSelectableButtonGroup;
  static void Reflect(engine::TypeBuilder<CustomSelectableButton>& t);

  void SetToggleGroup(CustomSelectableButtonGroup* newGroup, bool setMemberValue);

  bool m_Selected = false;
  CustomSelectableButtonEvent m_OnValueChanged;
  engine::Ref<CustomSelectableButtonGroup> m_Group;
};

}  // namespace dino
