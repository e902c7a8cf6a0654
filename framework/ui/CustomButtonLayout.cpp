/*
 * Computes anchors and offsets for the icon and the text, then writes them to their rectangles.
 * UpdateCachedData does the arithmetic and UpdateLayout the writing, so a change can be computed
 * at once and applied when the layout pass reaches SetLayoutVertical. OnAfterFrame runs both steps
 * again.
 */
#include "ui/CustomButtonLayout.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "ui/ObjectExtensions.h"

namespace dino {

using engine::DrivenTransformProperties;

void CustomButtonLayout::Reflect(engine::TypeBuilder<CustomButtonLayout>& t) {
  t.Field("iconPosition", &CustomButtonLayout::m_IconPosition)
      .Field("mode", &CustomButtonLayout::m_Mode)
      .Field("horizontalPadding", &CustomButtonLayout::m_HorizontalPadding)
      .Field("verticalPadding", &CustomButtonLayout::m_VerticalPadding)
      .Field("iconSpace", &CustomButtonLayout::m_IconSpace);
}

namespace {
// The result tells the setters whether anything changed, so storing an equal value requests no
// rebuild.
template <class T>
bool Store(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

void CustomButtonLayout::setIconPosition(IconPosition v) {
  if (Store(m_IconPosition, v)) SetDirty();
}
void CustomButtonLayout::setMode(Mode v) {
  if (Store(m_Mode, v)) SetDirty();
}
void CustomButtonLayout::setHorizontalPadding(float v) {
  if (Store(m_HorizontalPadding, v)) SetDirty();
}
void CustomButtonLayout::setVerticalPadding(float v) {
  if (Store(m_VerticalPadding, v)) SetDirty();
}
void CustomButtonLayout::setIconSpace(float v) {
  if (Store(m_IconSpace, v)) SetDirty();
}

engine::RectTransform& CustomButtonLayout::rectTransform() {
  if (!m_Rect) m_Rect = &GetRectTransform();
  return *m_Rect;
}

bool CustomButtonLayout::isRootLayoutGroup() const {
  engine::SceneObject* parent = Owner().Parent();
  return !parent || parent->GetComponent<engine::ILayoutGroup>() == nullptr;
}

void CustomButtonLayout::SetDirty() {
  if (!IsActive()) return;
  // The cache is refreshed before the rebuild is requested, because SetLayoutVertical only writes
  // what is cached.
  UpdateCachedData();
  engine::LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void CustomButtonLayout::FindObjects() {
  icon = ObjectExtensions::FindObject<engine::RectTransform>(*this, "Icon", false);
  text = ObjectExtensions::FindObject<engine::RectTransform>(*this, "Text", false);
}

void CustomButtonLayout::UpdateCachedData() {
  const float h = m_HorizontalPadding, v = m_VerticalPadding, s = m_IconSpace;
  // Both parts first fill the button, inset by the padding. Offsets count from the anchors, so the
  // upper ones are negative to point inwards. These values stand when only one part is shown or a
  // part was not found.
  iconAnchorMin = textAnchorMin = {0.f, 0.f};
  iconAnchorMax = textAnchorMax = {1.f, 1.f};
  iconOffsetMin = textOffsetMin = {h, v};
  iconOffsetMax = textOffsetMax = {-h, -v};
  if (m_Mode != Mode::IconAndText || !icon || !text) return;

  const bool horizontal =
      m_IconPosition == IconPosition::Left || m_IconPosition == IconPosition::Right;
  // Index of the split axis, 0 for x and 1 for y. The other axis keeps the full stretch and its
  // own padding from above.
  const int a = horizontal ? 0 : 1;
  const float p = horizontal ? h : v;
  const bool low = m_IconPosition == IconPosition::Left || m_IconPosition == IconPosition::Bottom;
  // Left with a share of 0.3, padding 8 and a width of 200 puts the boundary at 60: the icon spans
  // 8 to 56 and the text 64 to 192, a gap of 8.
  if (low) {
    iconAnchorMin[a] = 0.f, iconAnchorMax[a] = s;
    iconOffsetMin[a] = p, iconOffsetMax[a] = -p * 0.5f;
    textAnchorMin[a] = s, textAnchorMax[a] = 1.f;
    textOffsetMin[a] = p * 0.5f, textOffsetMax[a] = -p;
  } else {
    // The mirror case: Right with the same numbers has its boundary at 140, so the text spans 8 to
    // 136 and the icon 144 to 192.
    iconAnchorMin[a] = 1.f - s, iconAnchorMax[a] = 1.f;
    iconOffsetMin[a] = p * 0.5f, iconOffsetMax[a] = -p;
    textAnchorMin[a] = 0.f, textAnchorMax[a] = 1.f - s;
    textOffsetMin[a] = p, textOffsetMax[a] = -p * 0.5f;
  }
}

void CustomButtonLayout::UpdateLayout() {
  if (engine::RectTransform* r = icon.Get()) {
    r->SetAnchorMin(iconAnchorMin);
    r->SetAnchorMax(iconAnchorMax);
    r->SetOffsetMin(iconOffsetMin);
    r->SetOffsetMax(iconOffsetMax);
  }
  if (engine::RectTransform* r = text.Get()) {
    r->SetAnchorMin(textAnchorMin);
    r->SetAnchorMax(textAnchorMax);
    r->SetOffsetMin(textOffsetMin);
    r->SetOffsetMax(textOffsetMax);
  }
}

void CustomButtonLayout::OnCreate() {
  engine::UIBehaviour::OnCreate();
  FindObjects();
}

void CustomButtonLayout::OnEnable() {
  engine::UIBehaviour::OnEnable();
  SetDirty();
}

void CustomButtonLayout::OnDisable() {
  m_Tracker.Clear();
  engine::LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
  engine::UIBehaviour::OnDisable();
}

void CustomButtonLayout::OnRectSizeChanged() {
  engine::UIBehaviour::OnRectSizeChanged();
  // Under a parent with a layout group, a size change requests no rebuild from here.
  if (isRootLayoutGroup()) SetDirty();
}

void CustomButtonLayout::SetLayoutHorizontal() {
  // Starts from an empty list, so repeated passes do not pile up entries for the same parts.
  m_Tracker.Clear();
  const auto driven = DrivenTransformProperties::AnchoredPosition |
                      DrivenTransformProperties::AnchorMin | DrivenTransformProperties::AnchorMax |
                      DrivenTransformProperties::SizeDelta;
  if (icon) m_Tracker.Add(this, icon.Get(), driven);
  if (text) m_Tracker.Add(this, text.Get(), driven);
}

// Writes both axes in one go; the horizontal step only records which properties are driven.
void CustomButtonLayout::SetLayoutVertical() { UpdateLayout(); }

void CustomButtonLayout::OnAfterFrame() {
  // Mode decides which objects are active: IconOnly switches the text off, TextOnly the icon.
  if (icon) icon->Owner().SetActive(m_Mode != Mode::TextOnly);
  if (text) text->Owner().SetActive(m_Mode != Mode::IconOnly);
  // Recomputed here as well, so a field written without its setter still takes effect.
  UpdateCachedData();
  UpdateLayout();
}

}  // namespace dino
