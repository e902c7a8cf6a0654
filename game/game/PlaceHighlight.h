#pragma once
// Marks a target place while it waits for its piece: the piece's silhouette
// glows and gently pulses, and the number marker shows. Once the place is
// revealed (its own picture no longer transparent) both go.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace dino {

class PlaceHighlight : public engine::Component {
 public:
  engine::Ref<engine::Image> glow;
  engine::Ref<engine::Image> marker;
  // One pulse, in seconds, and the glow's alpha at its faintest and fullest.
  float pulseSeconds = 1.2f;
  float minAlpha = 0.45f;
  float maxAlpha = 0.95f;

  void OnEnable() override;
  void OnFrame() override;

 private:
  void Apply();
  float phase_ = 0.f;
};

}  // namespace dino
