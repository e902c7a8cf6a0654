#pragma once
// An element the pointer can interact with, in one of five selection states.
// The state follows hover, press, selection and interactability; every change
// goes through the virtual DoStateTransition, whose standard form tints a
// target graphic with the colour of the state.
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class TypeRegistry;
template <class T>
class TypeBuilder;

class Graphic;

struct ColorBlock {
  Color normalColor{1.f, 1.f, 1.f, 1.f};
  Color highlightedColor{245.f / 255.f, 245.f / 255.f, 245.f / 255.f, 1.f};
  Color pressedColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 1.f};
  Color selectedColor{245.f / 255.f, 245.f / 255.f, 245.f / 255.f, 1.f};
  Color disabledColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 128.f / 255.f};
  float colorMultiplier = 1.f;
  float fadeDuration = 0.1f;
  bool operator==(const ColorBlock&) const = default;
};

class Selectable : public UIBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
  enum class Transition { None, ColorTint };

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v);
  // Interactable here and allowed by the canvas groups above.
  bool IsInteractable() const;

  Transition GetTransition() const { return transition_; }
  void SetTransition(Transition t);
  const ColorBlock& Colors() const { return colors_; }
  // The graphic the standard transition tints; on creation, the object's own.
  Graphic* TargetGraphic() const { return targetGraphic_.Get(); }

  SelectionState currentSelectionState() const;
  bool IsPressed() const;
  bool IsHighlighted() const;

  // Makes this the event system's selected object.
  void Select();
  // Canvas groups above changed interactability.
  void OnCanvasGroupChanged();

  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnSelect(const PointerEventData* e) override;
  void OnDeselect(const PointerEventData* e) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Shows a state; `instant` skips the fade. Overrides replace the look.
  virtual void DoStateTransition(SelectionState state, bool instant);
  // Recomputes the state and transitions to it.
  void EvaluateAndTransitionToSelectionState(bool instant = false);
  // The standard colour tint of the target graphic.
  void StartColorTween(const Color& target, bool instant);

  bool isPointerInside_ = false;
  bool isPointerDown_ = false;
  bool hasSelection_ = false;

 private:
  // Scene files set the private fields below (see EngineTypes.cpp).
  friend class TypeRegistry;
  static void Reflect(TypeBuilder<Selectable>& type);
  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  Ref<Graphic> targetGraphic_;
};

}  // namespace engine
