#pragma once
// A renderer that draws nothing and records each frame's draw calls, so tests
// can see what would be on screen.
#include <string>
#include <vector>

#include "engine/platform/Renderer.h"

namespace engine {

class RecordingRenderer : public Renderer {
 public:
  struct Call {
    enum class Kind { Quad, Text } kind = Kind::Quad;
    std::string sprite;  // sprite name; empty for a plain colour
    Quad quad{};
    Color color;
    std::string text;
    TextStyle style;
    float scale = 1.f;
    // Lower-left and upper-right of the quad's bounding box.
    glm::vec2 Min() const;
    glm::vec2 Max() const;
  };
  struct Frame {
    Color clear;
    std::vector<Call> calls;
  };

  void Begin(const Color& clear) override;
  void DrawQuad(const SpriteData* sprite, const Quad& quad, const Color& color) override;
  void DrawText(const std::string& text, const TextStyle& style, float scale, const Quad& box,
                const Color& color) override;
  void End() override;
  // Half an em per character and 1.2 em per line, wrapped by whole characters.
  glm::vec2 MeasureText(const std::string& text, const TextStyle& style, float wrapWidth) override;
  bool Screenshot(const std::string& pngPath) override;

  // Frames finished since construction (or Reset).
  int FramesDrawn() const { return framesDrawn_; }
  // The last finished frame; empty before the first.
  const Frame& LastFrame() const { return last_; }
  // First call of the last frame drawing `sprite`; null if none.
  const Call* FindSprite(const std::string& sprite) const;
  void Reset();

 private:
  Frame current_;
  Frame last_;
  int framesDrawn_ = 0;
  bool inFrame_ = false;
};

}  // namespace engine
