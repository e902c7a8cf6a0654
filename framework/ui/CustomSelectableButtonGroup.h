#pragma once
// Keeps at most one of its buttons on; optionally none. The buttons register
// themselves while they are enabled on an active object.
#include <cstddef>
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
  // The buttons that are on, filtered as the sequence is walked (a plain
  // iterator: clang 14 can't compile a filter view over this vector).
  class ActiveView {
   public:
    class Iterator {
     public:
      Iterator(const std::vector<CustomSelectableButton*>* list, size_t at) : list_(list), at_(at) {
        Skip();
      }
      CustomSelectableButton* operator*() const { return (*list_)[at_]; }
      Iterator& operator++() {
        ++at_;
        Skip();
        return *this;
      }
      bool operator==(const Iterator& o) const { return at_ == o.at_; }

     private:
      void Skip() {
        while (at_ < list_->size() && !(*list_)[at_]->IsSelected()) ++at_;
      }
      const std::vector<CustomSelectableButton*>* list_;
      size_t at_;
    };
    explicit ActiveView(const std::vector<CustomSelectableButton*>& list) : list_(&list) {}
    Iterator begin() const { return Iterator(list_, 0); }
    Iterator end() const { return Iterator(list_, list_->size()); }
    bool empty() const { return begin() == end(); }

   private:
    const std::vector<CustomSelectableButton*>* list_;
  };
  ActiveView ActiveButtons() const { return ActiveView(m_Buttons); }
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
