/*
 * Declares a layout controller with three groups of state: the reflected settings, the references
 * to the two parts, and the anchors and offsets derived from both. Setters and event hooks go
 * through SetDirty, which refreshes the derived values and requests a rebuild. The layout pass
 * then calls the two SetLayout methods.
 */
#pragma once
// Places a button's "Icon" and "Text" children: the icon takes a share of the
// button on one side of the text, both inset by the padding, half a padding
// on each side of the boundary between them. Re-applied after every frame.
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/ui/DrivenRectTransformTracker.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class RectTransform;
class TypeRegistry;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace dino {

class CustomButtonLayout : public engine::UIBehaviour, public engine::ILayoutController {
 public:
  // Left and Right divide the width between icon and text, Top and Bottom the height.
  enum class IconPosition { Top = 0, Right = 1, Bottom = 2, Left = 3 };
  enum class Mode { IconAndText = 0, IconOnly = 1, TextOnly = 2 };

  IconPosition iconPosition() const { return m_IconPosition; }
  void setIconPosition(IconPosition v);
  Mode mode() const { return m_Mode; }
  void setMode(Mode v);
  float horizontalPadding() const { return m_HorizontalPadding; }
  void setHorizontalPadding(float v);
  float verticalPadding() const { return m_VerticalPadding; }
  void setVerticalPadding(float v);
  float iconSpace() const { return m_IconSpace; }
  void setIconSpace(float v);

  engine::RectTransform& rectTransform();
  const engine::DrivenRectTransformTracker& Tracker() const { return m_Tracker; }

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnAnimationApplied() override { SetDirty(); }
  void OnChildrenChanged() override { SetDirty(); }
  void OnRectSizeChanged() override;
  void OnAfterFrame() override;

 protected:
  // Does nothing while inactive; OnEnable calls it to catch up.
  void SetDirty();
  virtual void FindObjects();

  // Either reference may be null when the child is not found; the other part then fills the
  // button.
  engine::Ref<engine::RectTransform> icon;
  engine::Ref<engine::RectTransform> text;
  engine::DrivenRectTransformTracker m_Tracker;

 private:
  friend class engine::TypeRegistry;
  static void Reflect(engine::TypeBuilder<CustomButtonLayout>& t);

  bool isRootLayoutGroup() const;
  void UpdateCachedData();
  void UpdateLayout();

  IconPosition m_IconPosition = IconPosition::Left;
  Mode m_Mode = Mode::IconAndText;
  float m_HorizontalPadding = 8.f;
  float m_VerticalPadding = 8.f;
  // The icon's share of the split axis, not a length: 0.3 is 30 percent. It is stored unclamped,
  // so keep it between 0 and 1.
  float m_IconSpace = 0.3f;
  engine::Ref<engine::RectTransform> m_Rect;

  // Derived values: UpdateCachedData writes them and UpdateLayout reads them. They stay zero until
  // the first refresh, so compute before applying.
  glm::vec2 iconAnchorMin{0.f}, iconAnchorMax{0.f};
  glm::vec2 iconOffsetMin{0.f}, iconOffsetMax{0.f};
  glm::vec2 textAnchorMin{0.f}, textAnchorMax{0.f};
  glm::vec2 textOffsetMin{0.f}, textOffsetMax{0.f};
};

}  // namespace dino
