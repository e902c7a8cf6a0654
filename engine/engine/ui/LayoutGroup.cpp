/*
 * Collects the children a group arranges, holds the group's size totals and places children
 * against their parent's left or top edge. The horizontal input step starts a pass: it refills the
 * child list and clears the tracker, which placement then fills again. Property changes end in a
 * rebuild request rather than an immediate layout.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::SetPadding(const RectOffset& p) {
  padding_ = p;
  SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAlign a) {
  if (a == alignment_) return;
  alignment_ = a;
  SetDirty();
}

void LayoutGroup::SetDirty() {
  if (!IsActive()) return;
  LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void LayoutGroup::OnEnable() { SetDirty(); }

void LayoutGroup::OnDisable() {
  tracker_.Clear();
  // Asks directly instead of through SetDirty, so the request does not depend on IsActive while
  // the group is going away.
  if (auto* rt = GetTransform().AsRect()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  children_.clear();
  SceneObject& o = Owner();
  for (size_t i = 0; i < o.ChildCount(); ++i) {
    SceneObject* ch = o.Child(i);
    // Inactive or dying children take up no space; the list holds plain pointers and is gathered
    // afresh on each pass.
    if (ch->IsDestroying() || !ch->ActiveInHierarchy()) continue;
    if (auto* rt = ch->GetTransform().AsRect()) children_.push_back(rt);
  }
  tracker_.Clear();
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  // Relies on the enum running row by row, three to a row: value 5 gives 5 % 3 = 2, so 1 on x, and
  // 5 / 3 = 1, so 0.5 on y. The division must stay an integer one.
  int a = static_cast<int>(alignment_);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) {
  float required =
      requiredSpaceWithoutPadding + (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
  float available = GetRectTransform().Rect().Size()[axis];
  // With 200 available, 10 of padding on each side and 100 required, the surplus is 80 and a
  // centred start is 10 + 40 = 50. Overflow makes the surplus negative, moving a centred or
  // end-aligned start back.
  float surplus = available - required;
  return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible,
                                        int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  using P = DrivenTransformProperties;
  tracker_.Add(this, &child,
               P::Anchors | (axis == 0 ? P::AnchoredPositionX | P::SizeDeltaX
                                       : P::AnchoredPositionY | P::SizeDeltaY));
  child.SetInsetAndSizeFromParentEdge(
      axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  using P = DrivenTransformProperties;
  // The size is not marked as driven here, since the child's own size delta is passed back
  // unchanged.
  tracker_.Add(this, &child,
               P::Anchors | (axis == 0 ? P::AnchoredPositionX : P::AnchoredPositionY));
  child.SetInsetAndSizeFromParentEdge(
      axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
      child.SizeDelta()[axis]);
}

}  // namespace engine
