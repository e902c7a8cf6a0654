/*
 * Sizes and places its own image around the shown images of `content`, and scales down `shrink`
 * when the image would outgrow its parent. OnAfterFrame measures afresh each frame, first taking
 * out its own earlier shrinking, which it remembers in shrunk_, ownScale_ and setScale_. Unshrink
 * gives the holder its scale back, when there is room again or the component is disabled.
 */
#include "game/FitAround.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace dino {

// Saved before OnAfterFrame overwrites it; this size is the least the image returns to.
void FitAround::OnCreate() {
  if (auto* rt = GetComponent<engine::RectTransform>()) designSize_ = rt->SizeDelta();
}

void FitAround::OnDisable() { Unshrink(); }

void FitAround::Unshrink() {
  if (!shrunk_) return;
  shrunk_ = false;
  engine::SceneObject* holder = shrink.Get();
  // Unless something else has set the holder's scale since (the screen turned).
  if (holder && holder->GetTransform().LocalScale() == setScale_)
    holder->GetTransform().SetLocalScale(ownScale_);
}

void FitAround::OnAfterFrame() {
  auto* rt = GetComponent<engine::RectTransform>();
  auto* image = GetComponent<engine::Image>();
  auto* parent = rt ? dynamic_cast<engine::RectTransform*>(rt->Parent()) : nullptr;
  engine::SceneObject* held = content.Get();
  engine::SpriteHandle sprite = image ? image->Sprite() : nullptr;
  if (!parent || !held || !sprite || sprite->width <= 0 || sprite->height <= 0) return;
  // The parent pops up by its scale: measure as it will be at full size.
  const float scale = parent->LocalScale().x;
  if (std::abs(scale) < 1e-3f) return;
  // InverseTransformPoint divides by the parent's scale and the factor cancels that: at scale 0.5,
  // a distance of 100 reads as 200 and becomes 100 again.
  auto toParent = [&](const glm::vec3& world) {
    return glm::vec2(parent->InverseTransformPoint(world)) * scale;
  };

  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Starts inside out, so the first corner sets both ends; with no corner the test below fails.
  glm::vec2 lo(kInf), hi(-kInf);
  for (engine::SceneObject* child : held->Children()) {
    if (!child->ActiveInHierarchy() || !child->GetComponent<engine::Image>()) continue;
    auto* r = child->GetComponent<engine::RectTransform>();
    if (!r) continue;
    for (const glm::vec3& corner : r->WorldCorners()) {
      lo = glm::min(lo, toParent(corner));
      hi = glm::max(hi, toParent(corner));
    }
  }
  if (!(lo.x <= hi.x && lo.y <= hi.y)) return;  // nothing shown

  // The content as it is without this component's shrinking.
  engine::SceneObject* holder = shrink.Get();
  engine::Transform* holderT = holder ? &holder->GetTransform() : nullptr;
  if (shrunk_ && holderT && holderT->LocalScale() != setScale_) shrunk_ = false;
  // At a factor of 0.5 a measured extent of 300 counts as 600. Without this, shrunken content
  // would seem to fit and the scale would flip from frame to frame.
  const float already = shrunk_ && ownScale_.x != 0.f ? setScale_.x / ownScale_.x : 1.f;
  const glm::vec2 pivot = holderT ? toParent(holderT->Position()) : (lo + hi) * 0.5f;
  glm::vec2 centre = pivot + ((lo + hi) * 0.5f - pivot) / already;
  const glm::vec2 extent = (hi - lo) / already;

  const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
  const glm::vec2 body = glm::max(bodyMax - bodyMin, glm::vec2(0.05f));
  const glm::vec2 need = extent + 2.f * margin;
  const glm::vec2 room = parent->Rect().Size() * maxFill;
  const float cap = std::min(room.x, room.y * aspect);
  // All four demands are turned into widths and the largest wins: a need.x of 400 with body.x 0.8
  // asks for 500.
  float width =
      std::max({designSize_.x, designSize_.y * aspect, need.x / body.x, need.y / body.y * aspect});
  float factor = 1.f;
  if (width > cap && holderT && extent.x > 0.f && extent.y > 0.f) {
    width = std::max(cap, designSize_.x);
    const glm::vec2 fits = body * glm::vec2(width, width / aspect) - 2.f * margin;
    factor = std::clamp(std::min(fits.x / extent.x, fits.y / extent.y), 0.1f, 1.f);
  }
  if (factor < 1.f) {
    if (!shrunk_) ownScale_ = holderT->LocalScale();
    shrunk_ = true;
    // Multiplies the holder's own scale, not the current one, so the factor does not compound over
    // frames.
    setScale_ = ownScale_ * factor;
    if (holderT->LocalScale() != setScale_) holderT->SetLocalScale(setScale_);
    centre = pivot + (centre - pivot) * factor;
  } else {
    Unshrink();
  }

  const glm::vec2 size(width, width / aspect);
  // The body's centre on the content's centre; the anchored position counts
  // from the anchor's point in the parent's rectangle to this pivot.
  const glm::vec2 bodyCentre = (bodyMin + bodyMax) * 0.5f - glm::vec2(0.5f);
  const engine::Rect area = parent->Rect();
  const glm::vec2 anchorAt =
      glm::vec2(area.x, area.y) + area.Size() * (rt->AnchorMin() + rt->AnchorMax()) * 0.5f;
  const glm::vec2 position =
      centre - bodyCentre * size + (rt->Pivot() - glm::vec2(0.5f)) * size - anchorAt;
  if (rt->SizeDelta() != size) rt->SetSizeDelta(size);
  if (rt->AnchoredPosition() != position) rt->SetAnchoredPosition(position);
}

}  // namespace dino
