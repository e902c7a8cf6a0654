#include "game/PlaceHighlight.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Time.h"

namespace dino {

namespace {
constexpr float kTau = 6.2831853f;
}

void PlaceHighlight::OnEnable() {
  // Starts at its faintest, so a newly marked place fades in.
  phase_ = 0.f;
  Apply();
}

void PlaceHighlight::OnFrame() {
  phase_ += engine::Time::DeltaTime();
  if (pulseSeconds > 0.f) phase_ = std::fmod(phase_, pulseSeconds);
  Apply();
}

void PlaceHighlight::Apply() {
  engine::Image* own = GetComponent<engine::Image>();
  const bool revealed = own && own->GetColor().a > 0.f;
  if (engine::Image* g = glow.Get()) {
    float wave = pulseSeconds > 0.f ? 0.5f - 0.5f * std::cos(kTau * phase_ / pulseSeconds) : 1.f;
    engine::Color c = g->GetColor();
    c.a = revealed ? 0.f : minAlpha + (maxAlpha - minAlpha) * wave;
    g->SetColor(c);
  }
  if (engine::Image* m = marker.Get()) {
    engine::Color c = m->GetColor();
    c.a = revealed ? 0.f : 1.f;
    m->SetColor(c);
  }
}

}  // namespace dino
