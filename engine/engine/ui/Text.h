#pragma once
// A label laid out in its rectangle. It asks layouts for the size its text
// takes: measured by the renderer, or by a fixed approximate metric when there
// is none.
#include <string>

#include "engine/platform/TextStyle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
 public:
  const std::string& GetText() const { return text_; }
  void SetText(const std::string& text);
  const std::string& Font() const { return style_.font; }
  void SetFont(const std::string& font);
  int FontSize() const { return style_.size; }
  void SetFontSize(int size);
  TextAlign Alignment() const { return style_.align; }
  void SetAlignment(TextAlign align);
  // Wrapping at the rectangle's width; off lets lines run on.
  bool Wrap() const { return style_.wrap; }
  void SetWrap(bool wrap);
  const TextStyle& Style() const { return style_; }

  // The size the text takes at scale 1; wrapWidth <= 0 means one line per paragraph.
  glm::vec2 Measure(float wrapWidth) const;
  // The metric used without a renderer: half an em per character, 1.2 em lines.
  static glm::vec2 ApproximateSize(const std::string& text, int size, float wrapWidth);

  void Draw(Renderer& renderer, const GraphicDrawContext& ctx) override;

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float MinWidth() const override { return 0.f; }
  float PreferredWidth() const override;
  float FlexibleWidth() const override { return -1.f; }
  float MinHeight() const override { return 0.f; }
  float PreferredHeight() const override;
  float FlexibleHeight() const override { return -1.f; }

 private:
  void Changed();
  std::string text_;
  TextStyle style_;
};

}  // namespace engine
