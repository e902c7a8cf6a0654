#pragma once
// The toolkit's button: finds its parts ("Background", "Text", "Icon",
// "Selection") among its children, raises onClick on a primary click and
// shows its state through a shared CustomButtonBehaviour asset.
#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "ui/CustomButtonBehaviour.h"
#include "ui/CustomSelectable.h"
#include "ui/UIEvent.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace dino {

class CustomButton : public CustomSelectable, public engine::IPointerClickHandler {
 public:
  class CustomButtonEvent : public UIEvent<> {};

  CustomButtonEvent& onClick() { return m_OnClick; }
  const CustomButtonEvent& onClick() const { return m_OnClick; }
  void setOnClick(const CustomButtonEvent& e) { m_OnClick = e; }

  const std::shared_ptr<const CustomButtonBehaviour>& behaviour() const { return m_Behaviour; }
  // A different asset animates to its colours of the current state.
  void setBehaviour(std::shared_ptr<const CustomButtonBehaviour> b);

  engine::Image* background() const { return background_.Get(); }
  engine::Text* text() const { return text_.Get(); }
  engine::Image* icon() const { return icon_.Get(); }
  engine::Image* selection() const { return selection_.Get(); }

  void OnPointerClick(const engine::PointerEventData& e) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnAnimationApplied() override { SetDirty(); }
  void OnChildrenChanged() override { SetDirty(); }
  void OnRectSizeChanged() override { SetDirty(); }

 protected:
  virtual void FindObjects();
  // Re-applies the current state at once while live.
  virtual void SetDirty();
  virtual void UpdateLayout();
  virtual void Press();

  template <class T>
  void SetProperty(T& current, const T& value) {
    if (current == value) return;
    current = value;
    SetDirty();
  }

  void DoStateTransition(SelectionState state, bool instant) override;

  std::shared_ptr<const CustomButtonBehaviour> m_Behaviour;

 private:
  friend class engine::TypeRegistry;
  static void Reflect(engine::TypeBuilder<CustomButton>& t);

  CustomButtonEvent m_OnClick;
  engine::Ref<engine::Image> background_;
  engine::Ref<engine::Text> text_;
  engine::Ref<engine::Image> icon_;
  engine::Ref<engine::Image> selection_;
  bool wasPressed = false;
};

}  // namespace dino
