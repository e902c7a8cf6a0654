#pragma once
// A transform with a rectangle placed by anchors in the parent's rectangle.
// y up; (0,0) is the lower-left of the parent rect. The local position is
// derived from the anchors and the anchored position, and setting the local or
// world position moves the anchored position to match.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Rect.h"

namespace engine {

class Graphic;
class CanvasGroup;
class Canvas;

class RectTransform : public Transform, public ISizeDeltaTarget {
 public:
  enum class Edge { Left, Right, Bottom, Top };
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform() { rect_ = this; }
  // While the rest of the object is taken down it is a plain transform again.
  ~RectTransform() override { rect_ = nullptr; }

  glm::vec2 AnchorMin() const;
  void SetAnchorMin(glm::vec2 v);
  glm::vec2 AnchorMax() const;
  void SetAnchorMax(glm::vec2 v);
  glm::vec2 Pivot() const;
  void SetPivot(glm::vec2 v);
  glm::vec2 AnchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 v);
  glm::vec2 SizeDelta() const;
  void SetSizeDelta(const glm::vec2& v) override;
  // Lower-left corner relative to the lower-left anchor; upper-right to the upper-right.
  glm::vec2 OffsetMin() const;
  void SetOffsetMin(glm::vec2 v);
  glm::vec2 OffsetMax() const;
  void SetOffsetMax(glm::vec2 v);

  // The rectangle in local space, relative to the pivot.
  engine::Rect Rect() const;
  // Corners in world space, counter-clockwise from the lower-left.
  std::array<glm::vec3, 4> WorldCorners() const;
  std::array<glm::vec3, 4> LocalCorners() const;

  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // ISizeDeltaTarget.
  glm::vec2 GetSizeDelta() const override { return SizeDelta(); }

  void SetLocalPosition(const glm::vec3& p) override;
  void OnCreate() override;
  // A layout group above hears of children that come and go.
  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override;

  // The parent's rectangle, or an empty one at the parent's origin.
  engine::Rect ParentRect() const;

 private:
  friend class Graphic;
  friend class CanvasGroup;
  friend class Canvas;
  friend class UISystem;

  void Sync() const;
  glm::vec2 ComputeSize() const;
  glm::vec2 AnchorReference() const;
  void PlaceFromAnchors();
  // Recomputes size and position after anything that can change them.
  void Refresh(bool rectMoved = false);
  void ParentRectChanged();
  void NotifySizeChanged();
  void ChildrenRefresh();

  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  glm::vec2 anchoredPosition_{0.f, 0.f};
  glm::vec2 sizeDelta_{100.f, 100.f};
  mutable glm::vec2 size_{100.f, 100.f};
  // False until the values were derived from the object's current parent
  // (a RectTransform can replace a plain transform with children in place).
  mutable bool synced_ = false;

  // What draws and filters on this object; set by those components while live.
  Graphic* graphic_ = nullptr;
  CanvasGroup* group_ = nullptr;
  Canvas* canvas_ = nullptr;
};

}  // namespace engine
