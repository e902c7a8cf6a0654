#pragma once
// Base of components that lay out the children of their object. It is also a
// layout element: its sizes are what the children need plus the padding.
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/Renderer.h"
#include "engine/ui/DrivenRectTransformTracker.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class TypeRegistry;
template <class T>
class TypeBuilder;

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
};

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
 public:
  const RectOffset& Padding() const { return padding_; }
  void SetPadding(const RectOffset& p);
  // Where children sit when they do not fill the space.
  TextAlign ChildAlignment() const { return alignment_; }
  void SetChildAlignment(TextAlign a);

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override = 0;
  float MinWidth() const override { return totalMin_.x; }
  float PreferredWidth() const override { return totalPreferred_.x; }
  float FlexibleWidth() const override { return totalFlexible_.x; }
  float MinHeight() const override { return totalMin_.y; }
  float PreferredHeight() const override { return totalPreferred_.y; }
  float FlexibleHeight() const override { return totalFlexible_.y; }

  const DrivenRectTransformTracker& Tracker() const { return tracker_; }
  const std::vector<RectTransform*>& RectChildren() const { return children_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnRectSizeChanged() override { SetDirty(); }
  void OnChildrenChanged() override { SetDirty(); }

 protected:
  void SetDirty();
  // 0 = start (left or top), 1 = end.
  float AlignmentOnAxis(int axis) const;
  float StartOffset(int axis, float requiredSpaceWithoutPadding);
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  float TotalMin(int axis) const { return totalMin_[axis]; }
  float TotalPreferred(int axis) const { return totalPreferred_[axis]; }
  float TotalFlexible(int axis) const { return totalFlexible_[axis]; }
  // Places a child along an axis from the left or top edge, with or without its size.
  void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  void SetChildAlongAxis(RectTransform& child, int axis, float pos);

  DrivenRectTransformTracker tracker_;
  std::vector<RectTransform*> children_;

 private:
  // Scene files set the private fields below (see EngineTypes.cpp).
  friend class TypeRegistry;
  static void Reflect(TypeBuilder<LayoutGroup>& type);
  RectOffset padding_;
  TextAlign alignment_ = TextAlign::UpperLeft;
  glm::vec2 totalMin_{0.f}, totalPreferred_{0.f}, totalFlexible_{0.f};
};

}  // namespace engine
