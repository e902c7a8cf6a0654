#pragma once
// Children in a row or a column, with spacing; optionally sized by the group
// (from their min, preferred and flexible sizes) and stretched to fill.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return spacing_; }
  void SetSpacing(float s);
  bool ChildForceExpandWidth() const { return expand_[0]; }
  void SetChildForceExpandWidth(bool v);
  bool ChildForceExpandHeight() const { return expand_[1]; }
  void SetChildForceExpandHeight(bool v);
  bool ChildControlWidth() const { return control_[0]; }
  void SetChildControlWidth(bool v);
  bool ChildControlHeight() const { return control_[1]; }
  void SetChildControlHeight(bool v);

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                  float& flexible) const;
  float spacing_ = 0.f;
  bool expand_[2] = {true, true};
  bool control_[2] = {true, true};
};

}  // namespace engine
