/*
 * Holds the colour, cross-fade and registration shared by drawn UI elements. Enabling registers
 * the graphic with the UISystem and asks for a redraw and a layout; disabling undoes the
 * registration and asks for both again. CrossFadeColor hands a timed fade to the UISystem, and
 * StepCrossFade then advances tint_ by the time passed.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIHooks.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Graphic::SetColor(const Color& c) {
  if (c == color_) return;
  color_ = c;
  SetVerticesDirty();
}

void Graphic::SetAlpha(float a) { SetColor(color_.WithAlpha(a)); }

void Graphic::CrossFadeColor(const Color& target, float duration, bool useAlpha) {
  // Without useAlpha the tint's present alpha becomes the goal, so only the colour channels fade.
  Color goal = useAlpha ? target : target.WithAlpha(tint_.a);
  if (duration <= 0.f || !IsActiveAndEnabled()) {
    fading_ = false;
    if (goal != tint_) {
      tint_ = goal;
      SetVerticesDirty();
    }
    return;
  }
  // Starts from the tint as it is now, so a fade that replaces a running one does not jump.
  fadeFrom_ = tint_;
  fadeTo_ = goal;
  fadeDuration_ = duration;
  fadeTime_ = 0.f;
  fading_ = true;
  if (Runtime* rt = GetRuntime()) rt->Service<UISystem>().StartCrossFade(this);
}

bool Graphic::StepCrossFade(float dt) {
  if (!fading_) return false;
  fadeTime_ += dt;
  // With a duration of 0.5 and steps of 0.2, t goes 0.4, 0.8, then is capped at 1; that third step
  // sets fadeTo_ exactly and returns false.
  float t = std::min(1.f, fadeTime_ / fadeDuration_);
  tint_ = t >= 1.f ? fadeTo_ : Color::Lerp(fadeFrom_, fadeTo_, t);
  if (t >= 1.f) fading_ = false;
  SetVerticesDirty();
  return fading_;
}

Color Graphic::DrawColor(float groupAlpha) const {
  Color c = color_ * tint_;
  auto clamp = [](float v) { return std::clamp(v, 0.f, 1.f); };
  // Colour and tint are multiplied before clamping, so a red of 2 under a tint of 0.25 draws as
  // 0.5, not 0.25.
  return {clamp(c.r), clamp(c.g), clamp(c.b), clamp(c.a) * clamp(groupAlpha)};
}

Canvas* Graphic::GetCanvas() const {
  for (const SceneObject* o = OwnerPtr(); o; o = o->Parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->IsActiveAndEnabled()) return c;
  return nullptr;
}

bool Graphic::IsRaycastLocationValid(glm::vec2 localPoint) {
  return GetRectTransform().Rect().Contains(localPoint);
}

void Graphic::SetVerticesDirty() { ui_detail::RequestRedraw(*this); }

void Graphic::SetLayoutDirty() {
  if (!IsActive()) return;
  LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void Graphic::OnEnable() {
  RectTransform& rt = GetRectTransform();
  // The first graphic enabled on the rectangle keeps the link; OnDisable clears it only if it is
  // its own.
  if (!rt.graphic_) rt.graphic_ = this;
  if (Runtime* r = GetRuntime()) r->Service<UISystem>().Register(this);
  SetVerticesDirty();
  SetLayoutDirty();
}

void Graphic::OnDisable() {
  if (auto* rt = Owner().GetTransform().AsRect(); rt && rt->graphic_ == this)
    rt->graphic_ = nullptr;
  // FindService is used with a null check, so disabling works when there is no UISystem.
  if (Runtime* r = GetRuntime())
    if (auto* ui = r->FindService<UISystem>()) ui->Unregister(this);
  fading_ = false;
  SetVerticesDirty();
  if (Runtime* r = GetRuntime(); r && OwnerPtr())
    if (auto* rt = Owner().GetTransform().AsRect()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

}  // namespace engine
