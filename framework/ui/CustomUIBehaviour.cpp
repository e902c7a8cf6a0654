/*
 * Collects change marks and answers them with at most one UpdateLayout per OnFrame call. By
 * default that requests a rebuild of the component's own rectangle.
 */
#include "ui/CustomUIBehaviour.h"

#include "engine/ui/LayoutRebuilder.h"

namespace dino {

CustomUIBehaviour::CustomUIBehaviour() = default;

engine::RectTransform& CustomUIBehaviour::rectTransform() {
  if (!m_Rect) m_Rect = &GetRectTransform();
  return *m_Rect;
}

void CustomUIBehaviour::SetDirty(const std::string& propertyName) {
  m_IsDirty = true;
  // A named mark also marks the whole component, but a mark without a name sets no property.
  if (!propertyName.empty()) m_DirtyProps[propertyName] = true;
}

bool CustomUIBehaviour::IsDirty(const std::string& propertyName) const {
  if (propertyName.empty()) return m_IsDirty;
  auto it = m_DirtyProps.find(propertyName);
  return it != m_DirtyProps.end() && it->second;
}

void CustomUIBehaviour::Validate(const std::string& propertyName) {
  // Named marks last until cleared here; OnFrame resets only the overall flag.
  if (!propertyName.empty()) m_DirtyProps.erase(propertyName);
}

void CustomUIBehaviour::UpdateLayout() {
  if (IsActive()) engine::LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void CustomUIBehaviour::OnCreate() {
  engine::UIBehaviour::OnCreate();
  FindObjects();
}

void CustomUIBehaviour::OnEnable() { SetDirty(""); }

void CustomUIBehaviour::OnDisable() {
  // What this component drove is free again; the surroundings lay out anew.
  m_Tracker.Clear();
  engine::LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void CustomUIBehaviour::OnFrame() {
  if (IsDirty("")) {
    // Cleared before the call, so a mark made during UpdateLayout survives for the next frame.
    m_IsDirty = false;
    UpdateLayout();
  }
}

}  // namespace dino
