#pragma once
// Drawing and media decoding as the host needs them; SDL implements it for
// real, the headless backend records what was drawn.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/platform/Sprite.h"
#include "engine/platform/TextStyle.h"

namespace engine {

// A quad in screen pixels, lower-left origin, corners counter-clockwise from
// the lower-left: the drawer applies rotation and scale before handing it over.
struct Quad {
  // Farther from the origin a corner is damage, not a picture: float loses
  // whole pixels there and lengths can overflow.
  static constexpr float kMaxCoordinate = 1 << 24;

  glm::vec2 corners[4];

  // Every corner finite and within kMaxCoordinate; drawers skip other quads.
  bool IsDrawable() const {
    for (const glm::vec2& c : corners)
      if (!(std::abs(c.x) <= kMaxCoordinate && std::abs(c.y) <= kMaxCoordinate)) return false;
    return true;
  }
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Begin(const Color& clear) = 0;
  // A sprite (or a plain colour when sprite is null) over `quad`, modulated by `color`.
  virtual void DrawQuad(const SpriteData* sprite, const Quad& quad, const Color& color) = 0;
  // Text laid out in the quad's box (width x height in pixels after scale).
  virtual void DrawText(const std::string& text, const TextStyle& style, float scale,
                        const Quad& box, const Color& color) = 0;
  virtual void End() = 0;
  // The size text takes at scale 1; wrapWidth <= 0 means no wrapping.
  virtual glm::vec2 MeasureText(const std::string& text, const TextStyle& style,
                                float wrapWidth) = 0;
  // Writes the last finished frame as PNG. False with a log line on failure.
  virtual bool Screenshot(const std::string& pngPath) = 0;
};

}  // namespace engine
