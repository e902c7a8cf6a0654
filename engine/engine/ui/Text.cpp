/*
 * Measures and draws a label. The setters ignore an unchanged value and otherwise mark the
 * vertices, and where the size may differ the layout too, as dirty. Layouts read the preferred
 * sizes, which come from Measure, and Draw hands the renderer the text with the four screen
 * corners of the rectangle.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::Changed() {
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Changed();
}

void Text::SetFont(const std::string& font) {
  if (font == style_.font) return;
  style_.font = font;
  Changed();
}

void Text::SetFontSize(int size) {
  if (size == style_.size) return;
  style_.size = size;
  Changed();
}

void Text::SetAlignment(TextAlign align) {
  if (align == style_.align) return;
  style_.align = align;
  // Alignment is taken not to change the measured size, so no layout is asked for.
  SetVerticesDirty();
}

void Text::SetWrap(bool wrap) {
  if (wrap == style_.wrap) return;
  style_.wrap = wrap;
  Changed();
}

glm::vec2 Text::ApproximateSize(const std::string& text, int size, float wrapWidth) {
  const float charW = 0.5f * static_cast<float>(size);
  const float lineH = 1.2f * static_cast<float>(size);
  // At least one character per line, however narrow the width, keeps the division in endLine from
  // dividing by zero.
  const size_t perLine =
      wrapWidth > 0.f ? std::max<size_t>(1, static_cast<size_t>(wrapWidth / charW)) : SIZE_MAX;
  size_t lines = 0, widest = 0, run = 0;
  auto endLine = [&] {
    // A long paragraph breaks into full lines and a rest.
    size_t n = (run == 0 || perLine == SIZE_MAX) ? 1 : (run + perLine - 1) / perLine;
    lines += n;
    widest = std::max(widest, std::min(run, perLine));
    run = 0;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch == '\n') {
      endLine();
      continue;
    }
    if ((ch & 0xC0) != 0x80) ++run;  // count code points, not bytes
  }
  endLine();
  // endLine counts an empty run as one line, so empty text would otherwise be one line high.
  if (text.empty()) return {0.f, 0.f};
  return {static_cast<float>(widest) * charW, static_cast<float>(lines) * lineH};
}

glm::vec2 Text::Measure(float wrapWidth) const {
  Runtime* rt = GetRuntime();
  Backend* b = rt ? rt->GetBackend() : nullptr;
  if (Renderer* r = b ? b->GetRenderer() : nullptr) return r->MeasureText(text_, style_, wrapWidth);
  return ApproximateSize(text_, style_.size, wrapWidth);
}

float Text::PreferredWidth() const { return Measure(0.f).x; }

float Text::PreferredHeight() const {
  // Only wrapped text depends on the current width, so its width must be settled before its height
  // is asked for.
  float width = 0.f;
  if (style_.wrap)
    if (auto* rt = GetTransform().AsRect()) width = rt->Rect().width;
  return Measure(width).y;
}

void Text::Draw(Renderer& renderer, const GraphicDrawContext& ctx) {
  if (text_.empty()) return;
  engine::Rect r = GetRectTransform().Rect();
  Quad q;
  q.corners[0] = ctx.localToScreen.Apply({r.x, r.y});
  q.corners[1] = ctx.localToScreen.Apply({r.x + r.width, r.y});
  q.corners[2] = ctx.localToScreen.Apply({r.x + r.width, r.y + r.height});
  q.corners[3] = ctx.localToScreen.Apply({r.x, r.y + r.height});
  const float scale = ctx.localToScreen.UniformScale();
  if (!q.IsDrawable() || !std::isfinite(scale)) return;  // NaN or far-off corners
  renderer.DrawText(text_, style_, scale, q, DrawColor(ctx.alpha));
}

}  // namespace engine
