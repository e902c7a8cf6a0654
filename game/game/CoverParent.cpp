/*
 * After each frame, sizes the image to cover its parent while keeping the sprite's proportions, so
 * it may spill over on one axis. Nothing changes until both have a positive size.
 */
#include "game/CoverParent.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace dino {

void CoverParent::OnAfterFrame() {
  auto* rt = GetComponent<engine::RectTransform>();
  auto* image = GetComponent<engine::Image>();
  auto* parent = rt ? dynamic_cast<engine::RectTransform*>(rt->Parent()) : nullptr;
  engine::SpriteHandle sprite = image ? image->Sprite() : nullptr;
  if (!parent || !sprite || sprite->width <= 0 || sprite->height <= 0) return;
  glm::vec2 area = parent->Rect().Size();
  if (area.x <= 0.f || area.y <= 0.f) return;
  const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
  // For a sprite of aspect 1.5, a 2000x1000 parent gives 2000x1333 and a 1000x1000 parent gives
  // 1500x1000.
  glm::vec2 size = area.x / area.y > aspect ? glm::vec2(area.x, area.x / aspect)
                                            : glm::vec2(area.y * aspect, area.y);
  // With both anchors on one point, SizeDelta is the actual size.
  if (rt->AnchorMin() != glm::vec2(0.5f) || rt->AnchorMax() != glm::vec2(0.5f)) {
    rt->SetAnchorMin(glm::vec2(0.5f));
    rt->SetAnchorMax(glm::vec2(0.5f));
    rt->SetPivot(glm::vec2(0.5f));
    rt->SetAnchoredPosition(glm::vec2(0.f));
  }
  if (rt->SizeDelta() != size) rt->SetSizeDelta(size);
}

}  // namespace dino
