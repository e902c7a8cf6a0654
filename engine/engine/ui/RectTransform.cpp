/*
 * Keeps a rectangle's size and local position in step with its anchors, pivot, size delta and
 * anchored position, measured against the parent's rectangle. Setters first call Sync, directly or
 * through a getter, then store the new value and recompute. Refresh stores the new size, moves the
 * rectangle, tells the components and passes the change down to child rectangles.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UIHooks.h"

namespace engine {

using ui_detail::RequestRedraw;

void RectTransform::Sync() const {
  if (synced_ || !OwnerPtr()) return;
  synced_ = true;
  auto* self = const_cast<RectTransform*>(this);
  self->size_ = ComputeSize();
  // The first sync works backwards, from local to anchored position. It must precede a change to
  // anchors or pivot, or the old position would be read against the new reference point.
  self->anchoredPosition_ = glm::vec2(localPosition_) - AnchorReference();
}

engine::Rect RectTransform::ParentRect() const {
  Transform* p = Parent();
  if (auto* rp = p ? p->AsRect() : nullptr) return rp->Rect();
  // Without a parent rectangle the size is just the size delta and the anchors all refer to the
  // parent's origin.
  return {};
}

glm::vec2 RectTransform::ComputeSize() const {
  // In a parent 400 wide, anchors 0.25 and 0.75 with a size delta of -20 give 400 * 0.5 - 20 =
  // 180.
  return ParentRect().Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

glm::vec2 RectTransform::AnchorReference() const {
  engine::Rect pr = ParentRect();
  // The point between the anchors picked out by the pivot. A parent 400 wide with Min at -200,
  // anchors 0.25 and 0.75 and pivot 0.5 gives -200 + 400 * 0.5 = 0.
  return pr.Min() + pr.Size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

glm::vec2 RectTransform::AnchorMin() const { return anchorMin_; }
glm::vec2 RectTransform::AnchorMax() const { return anchorMax_; }
glm::vec2 RectTransform::Pivot() const { return pivot_; }
glm::vec2 RectTransform::AnchoredPosition() const {
  Sync();
  return anchoredPosition_;
}
glm::vec2 RectTransform::SizeDelta() const { return sizeDelta_; }

void RectTransform::SetAnchorMin(glm::vec2 v) {
  Sync();
  if (v == anchorMin_) return;
  anchorMin_ = v;
  Refresh();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
  Sync();
  if (v == anchorMax_) return;
  anchorMax_ = v;
  Refresh();
}

void RectTransform::SetPivot(glm::vec2 v) {
  Sync();
  if (v == pivot_) return;
  pivot_ = v;
  // The rect moves against the local origin, so children move with it.
  Refresh(true);
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
  Sync();
  if (v == anchoredPosition_) return;
  anchoredPosition_ = v;
  PlaceFromAnchors();
}

void RectTransform::SetSizeDelta(const glm::vec2& v) {
  Sync();
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  Refresh();
}

glm::vec2 RectTransform::OffsetMin() const {
  Sync();
  // The distance from the lower-left anchor to the rectangle's lower-left corner.
  return anchoredPosition_ - sizeDelta_ * pivot_;
}

glm::vec2 RectTransform::OffsetMax() const {
  Sync();
  return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.f) - pivot_);
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
  glm::vec2 d = v - OffsetMin();
  if (d == glm::vec2(0.f)) return;
  // Only the lower-left corner moves. With pivot 0.5 and d = 10 the size delta drops by 10 and the
  // anchored position rises by 5, which leaves OffsetMax as it was.
  sizeDelta_ -= d;
  anchoredPosition_ += d * (glm::vec2(1.f) - pivot_);
  Refresh();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  glm::vec2 d = v - OffsetMax();
  if (d == glm::vec2(0.f)) return;
  sizeDelta_ += d;
  anchoredPosition_ += d * pivot_;
  Refresh();
}

engine::Rect RectTransform::Rect() const {
  Sync();
  // Local space has its origin at the pivot: width 100 with pivot 0.25 spans -25 to 75.
  return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

std::array<glm::vec3, 4> RectTransform::LocalCorners() const {
  engine::Rect r = Rect();
  return {glm::vec3(r.x, r.y, 0.f), glm::vec3(r.x + r.width, r.y, 0.f),
          glm::vec3(r.x + r.width, r.y + r.height, 0.f), glm::vec3(r.x, r.y + r.height, 0.f)};
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
  auto c = LocalCorners();
  glm::mat4 m = LocalToWorld();
  for (auto& p : c) p = glm::vec3(m * glm::vec4(p, 1.f));
  return c;
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  Sync();
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchor = end ? 1.f : 0.f;
  // Both anchors collapse onto the edge, so the size no longer stretches with the parent on this
  // axis. The fields are written directly to let one Refresh cover them all.
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = size;
  // The position is that of the pivot, counted from the edge: inset 10, size 40 and pivot 0.5 give
  // 30 from the left or -30 from the top.
  anchoredPosition_[axis] =
      end ? -inset - size * (1.f - pivot_[axis]) : inset + size * pivot_[axis];
  Refresh();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Sync();
  int a = static_cast<int>(axis);
  glm::vec2 sd = sizeDelta_;
  // ComputeSize solved for the delta: a size of 300 in a parent of 400 with anchors 0 and 1 needs
  // -100.
  sd[a] = size - ParentRect().Size()[a] * (anchorMax_[a] - anchorMin_[a]);
  SetSizeDelta(sd);
}

void RectTransform::SetLocalPosition(const glm::vec3& p) {
  Sync();
  // The anchored position has to follow a direct move, otherwise the next Refresh would pull the
  // rectangle back.
  glm::vec2 anchored = glm::vec2(p) - AnchorReference();
  if (p == localPosition_ && anchored == anchoredPosition_) return;
  anchoredPosition_ = anchored;
  localPosition_ = p;
  OnLocalChanged();
  RequestRedraw(*this);
}

void RectTransform::PlaceFromAnchors() {
  glm::vec2 p = AnchorReference() + anchoredPosition_;
  // Anchors govern x and y alone; z keeps its value.
  if (p.x == localPosition_.x && p.y == localPosition_.y) return;
  localPosition_.x = p.x;
  localPosition_.y = p.y;
  OnLocalChanged();
  RequestRedraw(*this);
}

void RectTransform::Refresh(bool rectMoved) {
  glm::vec2 size = ComputeSize();
  bool sizeChanged = size != size_;
  // Size and position are stored before anyone is told, because components and children read them
  // in response. A pure move skips the children, whose anchors refer to this rectangle in its own
  // local space.
  size_ = size;
  PlaceFromAnchors();
  if (sizeChanged || rectMoved) RequestRedraw(*this);
  if (sizeChanged) NotifySizeChanged();
  if (sizeChanged || rectMoved) ChildrenRefresh();
}

void RectTransform::ParentRectChanged() {
  // A child not yet synced takes its first size here and sends no size notice, having no earlier
  // size to compare with.
  if (!synced_) {
    Sync();
    PlaceFromAnchors();
    return;
  }
  Refresh();
}

void RectTransform::NotifySizeChanged() {
  if (!OwnerPtr()) return;
  ui_detail::ForLiveComponents<Component>(Owner(), "OnRectSizeChanged",
                                          [](Component& c) { c.OnRectSizeChanged(); });
}

void RectTransform::ChildrenRefresh() {
  SceneObject* o = OwnerPtr();
  if (!o) return;
  for (size_t i = 0; i < o->ChildCount(); ++i) {
    SceneObject* ch = o->Child(i);
    if (auto* rt = ch->GetTransform().AsRect()) rt->ParentRectChanged();
  }
}

void RectTransform::OnCreate() {
  Sync();
  ChildrenRefresh();
}

// Appearing and disappearing both matter to a layout group above, which has to make room or close
// the gap.
void RectTransform::OnEnable() { LayoutRebuilder::MarkLayoutForRebuild(*this); }

void RectTransform::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(*this); }

void RectTransform::OnParentChanged() {
  if (!synced_) Sync();
  // A stretched rectangle takes its size from the parent, so that is derived again as well.
  Refresh();
  // Anchored values were kept; the local position follows the new parent.
  PlaceFromAnchors();
}

}  // namespace engine
