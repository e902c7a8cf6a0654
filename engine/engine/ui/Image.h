#pragma once
// A sprite, or a plain colour when there is none, over the rectangle.
#include "engine/platform/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/Rect.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
 public:
  const SpriteHandle& Sprite() const { return sprite_; }
  void SetSprite(SpriteHandle sprite);
  // Draw the sprite at its own aspect ratio, centred in the rectangle.
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v);

  // The quad actually covered, in local space.
  engine::Rect DrawnRect();

  void Draw(Renderer& renderer, const GraphicDrawContext& ctx) override;

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float MinWidth() const override { return 0.f; }
  float PreferredWidth() const override;
  float FlexibleWidth() const override { return -1.f; }
  float MinHeight() const override { return 0.f; }
  float PreferredHeight() const override;
  float FlexibleHeight() const override { return -1.f; }

 private:
  SpriteHandle sprite_;
  bool preserveAspect_ = false;
};

}  // namespace engine
