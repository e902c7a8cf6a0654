#pragma once
// Makes an element a full page: stretched over its parent with the pivot at
// the top-left, its geometry driven through the layout passes; carries a title.
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/DrivenRectTransformTracker.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class RectTransform;
class Text;
class TypeRegistry;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace dino {

class PageLayout : public engine::UIBehaviour, public engine::ILayoutController {
 public:
  // Absent until set.
  const std::optional<std::string>& title() const { return m_Title; }
  void setTitle(std::optional<std::string> v) { SetProperty(m_Title, std::move(v)); }
  engine::Text* titleText() const { return m_TitleText.Get(); }
  void setTitleText(engine::Text* v);

  engine::RectTransform& rectTransform();
  const engine::DrivenRectTransformTracker& Tracker() const { return m_Tracker; }

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnAnimationApplied() override { SetDirty(); }
  void OnChildrenChanged() override { SetDirty(); }
  void OnRectSizeChanged() override { SetDirty(); }

 protected:
  bool IsLandscape();
  void SetDirty();
  virtual void UpdateLayout();
  virtual void FindObjects();

  template <class T>
  void SetProperty(T& current, T value) {
    if (current == value) return;
    current = std::move(value);
    SetDirty();
  }

  engine::DrivenRectTransformTracker m_Tracker;

 private:
  friend class engine::TypeRegistry;
  static void Reflect(engine::TypeBuilder<PageLayout>& t);
  // Scene files give the title as a string.
  std::string TitleOrEmpty() const { return m_Title.value_or(""); }
  void SetTitleFromFile(std::string v) { setTitle(std::move(v)); }

  std::optional<std::string> m_Title;
  engine::Ref<engine::Text> m_TitleText;
  engine::Ref<engine::RectTransform> m_Rect;
};

}  // namespace dino
