/*
 * Lays out children in a row or a column with the same two routines, told apart by an axis number
 * and a direction flag. CalcAlongAxis folds the children's sizes into totals for the group;
 * SetChildrenAlongAxis reads those totals back to place the children, so an axis must be measured
 * before it is placed. Both take each child's numbers from ChildSizes, which keeps measuring and
 * placing in agreement.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
  if (s == spacing_) return;
  spacing_ = s;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool v) {
  expand_[0] = v;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool v) {
  expand_[1] = v;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool v) {
  control_[0] = v;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool v) {
  control_[1] = v;
  SetDirty();
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min,
                                                 float& preferred, float& flexible) const {
  // An uncontrolled child asks for its current size delta as both minimum and preferred, so
  // shrinking the group never squeezes its cell.
  if (!control_[axis]) {
    min = child.SizeDelta()[axis];
    preferred = min;
    flexible = 0.f;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Expanding gives a child a weight of at least 1: a flexible size of 0 becomes 1, while 3 stays
  // 3.
  if (expand_[axis]) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
  float totalMin = padding, totalPreferred = padding, totalFlexible = 0.f;
  // True for a column on x or a row on y. Children lie side by side there, so the largest one
  // counts instead of the sum.
  bool alongOtherAxis = isVertical ^ (axis == 1);
  for (RectTransform* child : children_) {
    float min, preferred, flexible;
    ChildSizes(*child, axis, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + padding, totalMin);
      totalPreferred = std::max(preferred + padding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing_;
      totalPreferred += preferred + spacing_;
      totalFlexible += flexible;
    }
  }
  // The loop added a gap after each child; n children have n - 1 gaps.
  if (!alongOtherAxis && !children_.empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  float size = GetRectTransform().Rect().Size()[axis];
  float alignment = AlignmentOnAxis(axis);
  bool alongOtherAxis = isVertical ^ (axis == 1);
  float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
  if (alongOtherAxis) {
    float inner = size - padding;
    for (RectTransform* child : children_) {
      float min, preferred, flexible;
      ChildSizes(*child, axis, min, preferred, flexible);
      // A flexible child may fill the inner space, others stop at their preferred size. With size
      // 100, padding 10, min 20 and preferred 50, the result is 50, or 90 if flexible. The inner
      // max keeps the upper bound from falling below min, which std::clamp requires.
      float required = std::clamp(inner, min, std::max(min, flexible > 0.f ? size : preferred));
      float start = StartOffset(axis, required);
      if (control_[axis]) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        float offsetInCell = (required - child->SizeDelta()[axis]) * alignment;
        SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = axis == 0 ? Padding().left : Padding().top;
  float flexMultiplier = 0.f;
  float surplus = size - TotalPreferred(axis);
  // Space beyond the preferred total goes to flexible children by weight; with none, the whole
  // block is shifted by the alignment. Padding is taken off there because StartOffset adds it
  // back.
  if (surplus > 0.f) {
    if (TotalFlexible(axis) == 0.f)
      pos = StartOffset(axis, TotalPreferred(axis) - padding);
    else
      flexMultiplier = surplus / TotalFlexible(axis);
  }
  // 0 puts children at their minimum, 1 at their preferred size: totals 100 and 200 in a size of
  // 150 give 0.5. Equal totals would divide by zero.
  float minMaxLerp = 0.f;
  if (TotalMin(axis) != TotalPreferred(axis))
    minMaxLerp =
        std::clamp((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)), 0.f, 1.f);
  for (RectTransform* child : children_) {
    float min, preferred, flexible;
    ChildSizes(*child, axis, min, preferred, flexible);
    // Two children preferring 50 with weights 1 and 3, in a size of 180 without padding or
    // spacing, share a surplus of 80 and become 70 and 110.
    float childSize = min + (preferred - min) * minMaxLerp + flexible * flexMultiplier;
    if (control_[axis]) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignment;
      SetChildAlongAxis(*child, axis, pos + offsetInCell);
    }
    pos += childSize + spacing_;
  }
}

}  // namespace engine
