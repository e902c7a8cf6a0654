/*
 * Draws a sprite or a plain colour over the rectangle and reports the sprite's size as the
 * preferred layout size. Changing the sprite therefore dirties both drawing and layout, while the
 * aspect setting affects drawing alone.
 */
#include "engine/ui/Image.h"

#include "engine/platform/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetSprite(SpriteHandle sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  SetVerticesDirty();
  SetLayoutDirty();
}

void Image::SetPreserveAspect(bool v) {
  if (v == preserveAspect_) return;
  preserveAspect_ = v;
  SetVerticesDirty();
}

float Image::PreferredWidth() const { return sprite_ ? static_cast<float>(sprite_->width) : 0.f; }
float Image::PreferredHeight() const { return sprite_ ? static_cast<float>(sprite_->height) : 0.f; }

engine::Rect Image::DrawnRect() {
  engine::Rect r = GetRectTransform().Rect();
  // An empty sprite or rectangle has no usable ratio, so the full rectangle is returned before
  // anything is divided.
  if (!preserveAspect_ || !sprite_ || sprite_->width <= 0 || sprite_->height <= 0 ||
      r.width <= 0.f || r.height <= 0.f)
    return r;
  float aspect = static_cast<float>(sprite_->width) / static_cast<float>(sprite_->height);
  glm::vec2 c = r.Center();
  float w = r.width, h = r.height;
  // The side that is too long is cut: a square sprite in a 200 by 100 rectangle gives w = 100,
  // leaving 50 free on either side.
  if (w / h > aspect)
    w = h * aspect;
  else
    h = w / aspect;
  return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

void Image::Draw(Renderer& renderer, const GraphicDrawContext& ctx) {
  engine::Rect r = DrawnRect();
  Quad q;
  q.corners[0] = ctx.localToScreen.Apply({r.x, r.y});
  q.corners[1] = ctx.localToScreen.Apply({r.x + r.width, r.y});
  q.corners[2] = ctx.localToScreen.Apply({r.x + r.width, r.y + r.height});
  q.corners[3] = ctx.localToScreen.Apply({r.x, r.y + r.height});
  if (!q.IsDrawable()) return;  // extreme anchors or scales: NaN or far-off corners
  renderer.DrawQuad(sprite_.get(), q, DrawColor(ctx.alpha));
}

}  // namespace engine
