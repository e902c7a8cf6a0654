/*
 * Requests a layout rebuild when a fit mode, the rectangle's size or the enabled state changes,
 * and does the sizing later, when SetLayoutHorizontal and then SetLayoutVertical are called. Both
 * go through Fit, which records the driven size property in the tracker before it writes the size.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
  if (m == horizontal_) return;
  horizontal_ = m;
  SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
  if (m == vertical_) return;
  vertical_ = m;
  SetDirty();
}

void ContentSizeFitter::SetDirty() {
  if (!IsActive()) return;
  LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void ContentSizeFitter::OnEnable() { SetDirty(); }

void ContentSizeFitter::OnDisable() {
  tracker_.Clear();
  // Marks the rectangle directly, without the IsActive test that SetDirty makes first.
  if (auto* rt = GetTransform().AsRect()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void ContentSizeFitter::Fit(int axis) {
  RectTransform& rt = GetRectTransform();
  FitMode mode = axis == 0 ? horizontal_ : vertical_;
  if (mode == FitMode::Unconstrained) {
    tracker_.Add(this, &rt, DrivenTransformProperties::None);
    return;
  }
  tracker_.Add(
      this, &rt,
      axis == 0 ? DrivenTransformProperties::SizeDeltaX : DrivenTransformProperties::SizeDeltaY);
  float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                        : LayoutUtility::GetPreferredSize(rt, axis);
  rt.SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
  // Clearing belongs to the horizontal pass alone, so that pass must run first: a clear after the
  // vertical one would lose its SizeDeltaY entry.
  tracker_.Clear();
  Fit(0);
}

void ContentSizeFitter::SetLayoutVertical() { Fit(1); }

}  // namespace engine
