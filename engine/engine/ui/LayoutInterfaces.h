#pragma once
// The layout system's roles. Inputs (sizes an element asks for) are computed
// bottom-up, then controllers set rectangles top-down; horizontal first.
namespace engine {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() = 0;
  virtual void CalculateLayoutInputVertical() = 0;
  // A negative value means "no opinion".
  virtual float MinWidth() const = 0;
  virtual float PreferredWidth() const = 0;
  virtual float FlexibleWidth() const = 0;
  virtual float MinHeight() const = 0;
  virtual float PreferredHeight() const = 0;
  virtual float FlexibleHeight() const = 0;
  // Among elements on one object, the highest priority decides.
  virtual int LayoutPriority() const { return 0; }
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// Lays out the children of its object.
class ILayoutGroup : public ILayoutController {};

// Sets the size of its own object; runs before the groups on the same object.
class ILayoutSelfController : public ILayoutController {};

}  // namespace engine
