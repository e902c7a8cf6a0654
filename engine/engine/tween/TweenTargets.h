#pragma once
// What a tween can drive besides a transform; UI types implement these.
#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {

class IColorTarget {
 public:
  virtual ~IColorTarget() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(const Color& c) = 0;
};

class IAlphaTarget {
 public:
  virtual ~IAlphaTarget() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float a) = 0;
};

class ISizeDeltaTarget {
 public:
  virtual ~ISizeDeltaTarget() = default;
  virtual glm::vec2 GetSizeDelta() const = 0;
  virtual void SetSizeDelta(const glm::vec2& s) = 0;
};

}  // namespace engine
