#pragma once
// Small targets for the tween tests: components with a colour, an alpha or a size.
#include "engine/core/Component.h"
#include "engine/tween/TweenTargets.h"

namespace tween_test {

class Tint : public engine::Component, public engine::IColorTarget {
 public:
  engine::Color color = engine::Color::White();
  engine::Color GetColor() const override { return color; }
  void SetColor(const engine::Color& c) override { color = c; }
};

class Group : public engine::Component, public engine::IAlphaTarget {
 public:
  float alpha = 1.f;
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

class Box : public engine::Component, public engine::ISizeDeltaTarget {
 public:
  glm::vec2 size{100.f, 50.f};
  glm::vec2 GetSizeDelta() const override { return size; }
  void SetSizeDelta(const glm::vec2& s) override { size = s; }
};

}  // namespace tween_test
