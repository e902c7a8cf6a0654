/*
 * Works out how many pixels a canvas unit takes, and has the Canvas on the same object refit its
 * rect after each change.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIHooks.h"

namespace engine {

void CanvasScaler::SetUiScaleMode(ScaleMode m) {
  mode_ = m;
  Changed();
}
void CanvasScaler::SetScaleFactor(float f) {
  scaleFactor_ = f;
  Changed();
}
void CanvasScaler::SetReferenceResolution(glm::vec2 r) {
  reference_ = r;
  Changed();
}
void CanvasScaler::SetScreenMatchMode(ScreenMatchMode m) {
  matchMode_ = m;
  Changed();
}
void CanvasScaler::SetMatchWidthOrHeight(float m) {
  match_ = m;
  Changed();
}

// A reference or screen side of zero or less falls back to the fixed factor, which keeps the
// divisions and logarithms below valid.
float CanvasScaler::ComputeScaleFactor(glm::vec2 screen) const {
  if (mode_ == ScaleMode::ConstantPixelSize || reference_.x <= 0.f || reference_.y <= 0.f ||
      screen.x <= 0.f || screen.y <= 0.f)
    return scaleFactor_ > 0.f ? scaleFactor_ : 1.f;
  float sx = screen.x / reference_.x;
  float sy = screen.y / reference_.y;
  switch (matchMode_) {
    case ScreenMatchMode::Expand:
      // For a 1600 by 600 screen and an 800 by 600 reference, sx is 2 and sy is 1: Expand gives 1,
      // Shrink 2.
      return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
      return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  float m = std::clamp(match_, 0.f, 1.f);
  // Blending logarithms lets opposite ratios cancel: 2 and 0.5 at m = 0.5 give 2^0 = 1, where a
  // plain average would give 1.25.
  return std::pow(2.f, std::log2(sx) * (1.f - m) + std::log2(sy) * m);
}

void CanvasScaler::Changed() {
  if (!OwnerPtr()) return;
  if (auto* c = GetComponent<Canvas>()) c->UpdateRootRect();
  ui_detail::RequestRedraw(*this);
}

void CanvasScaler::OnEnable() { Changed(); }
void CanvasScaler::OnDisable() { Changed(); }

}  // namespace engine
