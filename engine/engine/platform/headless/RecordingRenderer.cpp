/*
 * Records draw calls in place of drawing them. Begin opens a new current frame, the draw methods
 * append a copy of their arguments to it, and End publishes it as the last frame, the only one
 * that FindSprite searches. A frame that is begun again without End is dropped.
 */
#include "engine/platform/headless/RecordingRenderer.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"

namespace engine {

glm::vec2 RecordingRenderer::Call::Min() const {
  glm::vec2 m = quad.corners[0];
  for (const auto& c : quad.corners) m = glm::min(m, c);
  return m;
}

glm::vec2 RecordingRenderer::Call::Max() const {
  glm::vec2 m = quad.corners[0];
  for (const auto& c : quad.corners) m = glm::max(m, c);
  return m;
}

void RecordingRenderer::Begin(const Color& clear) {
  current_ = Frame{clear, {}};
  inFrame_ = true;
}

void RecordingRenderer::DrawQuad(const SpriteData* sprite, const Quad& quad, const Color& color) {
  Call c;
  c.kind = Call::Kind::Quad;
  if (sprite) c.sprite = sprite->name;
  c.quad = quad;
  c.color = color;
  current_.calls.push_back(std::move(c));
}

void RecordingRenderer::DrawText(const std::string& text, const TextStyle& style, float scale,
                                 const Quad& box, const Color& color) {
  Call c;
  c.kind = Call::Kind::Text;
  c.quad = box;
  c.color = color;
  c.text = text;
  c.style = style;
  c.scale = scale;
  current_.calls.push_back(std::move(c));
}

void RecordingRenderer::End() {
  if (!inFrame_) return;
  inFrame_ = false;
  last_ = std::move(current_);
  current_ = Frame{};
  ++framesDrawn_;
}

glm::vec2 RecordingRenderer::MeasureText(const std::string& text, const TextStyle& style,
                                         float wrapWidth) {
  if (text.empty()) return {0.f, 0.f};
  const float charW = 0.5f * static_cast<float>(style.size);
  const float lineH = 1.2f * static_cast<float>(style.size);
  // At least one character per line, however narrow the box, so that endLine never divides by 0.
  const size_t perLine = (style.wrap && wrapWidth > 0.f)
                             ? std::max<size_t>(1, static_cast<size_t>(wrapWidth / charW))
                             : SIZE_MAX;
  size_t lines = 0, widest = 0, run = 0;
  auto endLine = [&] {
    // Rounds up: at size 20 and width 55 a line holds 5 characters, so a run of 12 takes (12 + 4)
    // / 5 = 3 lines and the result is 50 by 72. Unwrapped text is set apart because run + SIZE_MAX
    // - 1 would wrap round.
    lines += (run == 0 || perLine == SIZE_MAX) ? 1 : (run + perLine - 1) / perLine;
    widest = std::max(widest, std::min(run, perLine));
    run = 0;
  };
  for (char ch : text) {
    if (ch == '\n')
      endLine();
    else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80)
      ++run;
  }
  endLine();
  return {static_cast<float>(widest) * charW, static_cast<float>(lines) * lineH};
}

bool RecordingRenderer::Screenshot(const std::string& pngPath) {
  Log::Warning("Screenshot '" + pngPath + "' not written: the headless renderer keeps no pixels");
  return false;
}

// The pointer leads into the last frame and holds until the next End or Reset.
const RecordingRenderer::Call* RecordingRenderer::FindSprite(const std::string& sprite) const {
  for (const auto& c : last_.calls)
    if (c.kind == Call::Kind::Quad && c.sprite == sprite) return &c;
  return nullptr;
}

void RecordingRenderer::Reset() {
  current_ = last_ = Frame{};
  framesDrawn_ = 0;
  inFrame_ = false;
}

}  // namespace engine
