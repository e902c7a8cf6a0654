/*
 * Keeps an element stretched over its parent by reapplying its geometry whenever SetDirty runs: on
 * enable, on a changed property and on size, children or animation events. SetDirty marks a
 * rebuild, then calls the virtual UpdateLayout, which derived pages extend. Creation calls
 * FindObjects so that they can gather their panels.
 */
#include "ui/PageLayout.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace dino {

void PageLayout::Reflect(engine::TypeBuilder<PageLayout>& t) {
  t.Property("title", &PageLayout::TitleOrEmpty, &PageLayout::SetTitleFromFile)
      .Field("titleText", &PageLayout::m_TitleText);
}

void PageLayout::setTitleText(engine::Text* v) {
  // Wrapped first because SetProperty deduces a single T from both arguments.
  engine::Ref<engine::Text> ref(v);
  SetProperty(m_TitleText, ref);
}

engine::RectTransform& PageLayout::rectTransform() {
  // Looked up on first use, so callers need not wait for OnCreate.
  if (!m_Rect) m_Rect = &GetRectTransform();
  return *m_Rect;
}

bool PageLayout::IsLandscape() {
  engine::Rect r = rectTransform().Rect();
  // A square page counts as landscape.
  return r.width >= r.height;
}

void PageLayout::SetDirty() {
  // Changes made while inactive are not lost: OnEnable calls SetDirty again.
  if (!IsActive()) return;
  engine::LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
  UpdateLayout();
}

void PageLayout::UpdateLayout() {
  engine::RectTransform& r = rectTransform();
  r.SetAnchorMin({0.f, 0.f});
  r.SetAnchorMax({1.f, 1.f});
  r.SetPivot({0.f, 1.f});
  r.SetLocalScale(glm::vec3(1.f));
  r.SetSizeDelta({0.f, 0.f});
}

void PageLayout::FindObjects() {}

void PageLayout::OnCreate() {
  engine::UIBehaviour::OnCreate();
  FindObjects();
}

void PageLayout::OnEnable() {
  engine::UIBehaviour::OnEnable();
  SetDirty();
}

void PageLayout::OnDisable() {
  m_Tracker.Clear();
  engine::LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
  engine::UIBehaviour::OnDisable();
}

void PageLayout::SetLayoutHorizontal() {
  m_Tracker.Clear();
  m_Tracker.Add(this, &rectTransform(), engine::DrivenTransformProperties::All);
}

void PageLayout::SetLayoutVertical() {}

}  // namespace dino
