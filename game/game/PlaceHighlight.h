#pragma once
// Marks a target place while it waits for its piece: the piece's silhouette
// glows and the number marker shows. The glow breathes for a few seconds after
// the place is marked or the screen touched, then holds still at its fullest,
// so an idle round draws nothing. A dark edge in the same shape rings the glow
// and does not breathe: the place is told by its shape and number, not by
// colour alone. Once the place is revealed (its own picture no longer
// transparent) all go.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace dino {

class PlaceHighlight : public engine::Component {
 public:
  engine::Ref<engine::Image> glow;
  engine::Ref<engine::Image> marker;
  // Drawn behind the glow in the glow's own sprite, following it (shown,
  // placed, sized and scaled as the glow is): the edge `edgeWidth` larger all
  // round and dark, with the base, its child, as large as the glow and light,
  // so the breathing glow fades over light and the dark rim stays.
  engine::Ref<engine::Image> edge;
  engine::Ref<engine::Image> base;
  float edgeWidth = 14.f;
  // One pulse, in seconds, and the glow's alpha at its faintest and fullest.
  float pulseSeconds = 1.2f;
  float minAlpha = 0.45f;
  float maxAlpha = 0.95f;
  // How long the glow breathes before it holds still (at its next fullest).
  float breatheSeconds = 2.5f;

  bool Breathing() const { return breathing_; }

  void OnEnable() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void Apply();
  void FollowGlow();
  float phase_ = 0.f;
  float breathed_ = 0.f;
  bool breathing_ = false;
};

}  // namespace dino
