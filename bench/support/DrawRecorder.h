#pragma once
// A Renderer that keeps what it is asked to draw, so a bare SDL loop can draw
// exactly the same frame; text is measured by the real renderer.
#include <string>
#include <vector>

#include "engine/platform/Renderer.h"

namespace bench_support {

class DrawRecorder : public engine::Renderer {
 public:
  struct Draw {
    const engine::SpriteData* sprite = nullptr;  // null for a plain colour or a text
    engine::Quad quad;
    engine::Color color;
    bool isText = false;
    std::string text;
    engine::TextStyle style;
    float scale = 1.f;
  };

  explicit DrawRecorder(engine::Renderer& measurer) : measurer_(measurer) {}

  void Begin(const engine::Color& clear) override {
    clear_ = clear;
    draws_.clear();
  }
  void DrawQuad(const engine::SpriteData* sprite, const engine::Quad& quad,
                const engine::Color& color) override {
    draws_.push_back({sprite, quad, color, false, {}, {}, 1.f});
  }
  void DrawText(const std::string& text, const engine::TextStyle& style, float scale,
                const engine::Quad& box, const engine::Color& color) override {
    draws_.push_back({nullptr, box, color, true, text, style, scale});
  }
  void End() override {}
  glm::vec2 MeasureText(const std::string& text, const engine::TextStyle& style,
                        float wrapWidth) override {
    return measurer_.MeasureText(text, style, wrapWidth);
  }
  bool Screenshot(const std::string&) override { return false; }

  const engine::Color& Clear() const { return clear_; }
  const std::vector<Draw>& Draws() const { return draws_; }

 private:
  engine::Renderer& measurer_;
  engine::Color clear_;
  std::vector<Draw> draws_;
};

}  // namespace bench_support
