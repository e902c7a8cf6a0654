#pragma once
// Puts a star on each selection card whose drawing was finished, with the
// number of times on it. Cards are the children of this object that select a
// drawing; cards added later get their star on the next Refresh.
#include "engine/core/Component.h"
#include "engine/platform/Sprite.h"

namespace dino {

class ProgressBadges : public engine::Component {
 public:
  engine::SpriteHandle starSprite;
  float starSize = 150.f;

  // Reads the stored progress and updates every card's star.
  void Refresh();

  void OnEnable() override { Refresh(); }
};

}  // namespace dino
