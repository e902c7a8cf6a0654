#pragma once
// A 2D affine map (linear part and translation). The host turns about z only
// and its cameras are orthographic, so screen mapping never needs more.
#include <cmath>

#include <glm/glm.hpp>

namespace engine {

struct Affine2 {
  // Columns of the linear part, then the translation.
  glm::vec2 cx{1, 0}, cy{0, 1}, t{0, 0};

  static Affine2 Identity() { return {}; }
  static Affine2 Translate(glm::vec2 v) { return {{1, 0}, {0, 1}, v}; }
  static Affine2 Scale(glm::vec2 s) { return {{s.x, 0}, {0, s.y}, {0, 0}}; }
  // Translation * rotation (degrees) * scale, as a transform's local matrix.
  static Affine2 TRS(glm::vec2 pos, float degrees, glm::vec2 scale) {
    float c = 1.f, s = 0.f;
    if (degrees != 0.f) {
      float r = glm::radians(degrees);
      c = std::cos(r);
      s = std::sin(r);
    }
    return {{c * scale.x, s * scale.x}, {-s * scale.y, c * scale.y}, pos};
  }
  static Affine2 FromMat4(const glm::mat4& m) {
    return {{m[0][0], m[0][1]}, {m[1][0], m[1][1]}, {m[3][0], m[3][1]}};
  }

  glm::vec2 Apply(glm::vec2 p) const { return cx * p.x + cy * p.y + t; }
  glm::vec2 ApplyVector(glm::vec2 v) const { return cx * v.x + cy * v.y; }
  Affine2 operator*(const Affine2& o) const {
    return {ApplyVector(o.cx), ApplyVector(o.cy), Apply(o.t)};
  }
  float Determinant() const { return cx.x * cy.y - cy.x * cx.y; }
  // False (and identity) when the map collapses the plane, e.g. scale 0.
  bool Inverse(Affine2& out) const {
    float det = Determinant();
    if (std::abs(det) < 1e-12f) {
      out = {};
      return false;
    }
    float inv = 1.f / det;
    out.cx = glm::vec2(cy.y, -cx.y) * inv;
    out.cy = glm::vec2(-cy.x, cx.x) * inv;
    out.t = -(out.cx * t.x + out.cy * t.y);
    return true;
  }
  // Mean length a unit takes after the map (text size under scale).
  float UniformScale() const { return std::sqrt(std::abs(Determinant())); }
};

}  // namespace engine
