#pragma once
// Base of everything a canvas draws. The colour is stored as given and
// clamped only when drawn; canvas groups and the cross-fade tint multiply it.
#include "engine/core/Color.h"
#include "engine/core/PointerSet.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Renderer;
class Canvas;

// What a graphic needs to draw itself.
struct GraphicDrawContext {
  Affine2 localToScreen;  // the graphic's local space to screen pixels
  float alpha = 1.f;      // from canvas groups
};

class Graphic : public UIBehaviour,
                public IColorTarget,
                public IAlphaTarget,
                public PointerSetEntry {
 public:
  Color GetColor() const override { return color_; }
  void SetColor(const Color& c) override;
  float GetAlpha() const override { return color_.a; }
  void SetAlpha(float a) override;

  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }

  // A multiplier on top of the colour, faded over `duration` seconds (0 = at
  // once); selectables tint their target graphic with it.
  void CrossFadeColor(const Color& target, float duration, bool useAlpha = true);
  Color TintColor() const { return tint_; }

  // Colour, tint and group alpha combined and clamped, as drawn.
  Color DrawColor(float groupAlpha) const;
  // The nearest canvas on this object or above it.
  Canvas* GetCanvas() const;

  // Whether a point in local space hits this graphic; the rectangle by default.
  virtual bool IsRaycastLocationValid(glm::vec2 localPoint);
  virtual void Draw(Renderer& renderer, const GraphicDrawContext& ctx) = 0;

  // The look changed: the screen needs drawing again.
  void SetVerticesDirty();
  // The size it asks of layouts changed.
  void SetLayoutDirty();

  void OnEnable() override;
  void OnDisable() override;
  void OnRectSizeChanged() override { SetVerticesDirty(); }

 protected:
  Color color_ = Color::White();

 private:
  friend class UISystem;
  // Advances a running cross-fade; false once it has ended.
  bool StepCrossFade(float dt);

  bool raycastTarget_ = true;
  Color tint_ = Color::White();
  Color fadeFrom_ = Color::White();
  Color fadeTo_ = Color::White();
  float fadeDuration_ = 0.f;
  float fadeTime_ = 0.f;
  bool fading_ = false;
};

}  // namespace engine
