#include "game/PlaceHighlight.h"

#include <cmath>
#include <initializer_list>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RectTransform.h"

namespace dino {

namespace {
constexpr float kTau = 6.2831853f;
}

void PlaceHighlight::OnEnable() {
  // Starts at its faintest, so a newly marked place fades in.
  phase_ = 0.f;
  breathed_ = 0.f;
  breathing_ = pulseSeconds > 0.f;
  Apply();
}

void PlaceHighlight::OnFrame() {
  engine::Runtime* runtime = GetRuntime();
  // A touch wakes the glow again, from where it holds.
  if (runtime && runtime->Pointer().pressedThisFrame && !breathing_ && pulseSeconds > 0.f) {
    breathed_ = 0.f;
    breathing_ = true;
  }
  if (!breathing_) {
    Apply();  // no redraw unless the place was just revealed
    return;
  }
  const float dt = engine::Time::DeltaTime();
  const float half = 0.5f * pulseSeconds;
  const float before = phase_;
  breathed_ += dt;
  phase_ += dt;
  // Done breathing once a fullest glow is reached past the time: it holds there.
  const bool crossedFullest = (before < half && phase_ >= half) || phase_ >= pulseSeconds + half;
  if (breathed_ >= breatheSeconds && crossedFullest) {
    phase_ = half;
    breathing_ = false;
  }
  phase_ = std::fmod(phase_, pulseSeconds);
  Apply();
  if (breathing_ && runtime) runtime->RequestFrame();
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
  for (engine::Image* e : {edge.Get(), base.Get()}) {
    if (!e) continue;
    // The drawing chosen gives the glow its shape; edge and base follow it.
    if (engine::Image* g = glow.Get(); g && e->Sprite() != g->Sprite()) e->SetSprite(g->Sprite());
    engine::Color c = e->GetColor();
    c.a = revealed ? 0.f : 1.f;
    e->SetColor(c);
  }
  FollowGlow();
  if (engine::Image* m = marker.Get()) {
    engine::Color c = m->GetColor();
    c.a = revealed ? 0.f : 1.f;
    m->SetColor(c);
  }
}

void PlaceHighlight::FollowGlow() {
  engine::Image* e = edge.Get();
  engine::Image* g = glow.Get();
  if (!e || !g) return;
  engine::SceneObject& o = e->Owner();
  const bool shown = g->Owner().ActiveSelf() && IsActiveAndEnabled();
  if (o.ActiveSelf() != shown) o.SetActive(shown);
  if (!shown) return;
  auto* from = g->Owner().GetComponent<engine::RectTransform>();
  auto* to = o.GetComponent<engine::RectTransform>();
  if (!from || !to) return;
  // Only real changes: a still mark costs no redraw.
  if (to->AnchorMin() != from->AnchorMin()) to->SetAnchorMin(from->AnchorMin());
  if (to->AnchorMax() != from->AnchorMax()) to->SetAnchorMax(from->AnchorMax());
  if (to->Pivot() != from->Pivot()) to->SetPivot(from->Pivot());
  const glm::vec2 size = from->SizeDelta() + glm::vec2(2.f * edgeWidth);
  if (to->SizeDelta() != size) to->SetSizeDelta(size);
  if (to->AnchoredPosition() != from->AnchoredPosition())
    to->SetAnchoredPosition(from->AnchoredPosition());
  const glm::vec3 scale = g->GetTransform().LocalScale();
  if (o.GetTransform().LocalScale() != scale) o.GetTransform().SetLocalScale(scale);
}

void PlaceHighlight::OnDisable() {
  if (engine::Image* e = edge.Get()) e->Owner().SetActive(false);
}

}  // namespace dino
