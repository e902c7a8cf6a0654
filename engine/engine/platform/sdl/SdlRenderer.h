#pragma once
// The Renderer on an SDL_Renderer: rectangles (turned, mirrored) through
// RenderCopy, other quads through SDL_RenderGeometry; sprites decoded once
// (SVG rasterised per size bucket), texts rendered to textures once per
// text, style and scale; colour always by modulation.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/platform/Renderer.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class SdlRenderer : public Renderer {
 public:
  // Does not own `renderer`.
  explicit SdlRenderer(SDL_Renderer* renderer);
  // The SDL_Renderer comes from `create` when the first frame ends, while
  // another thread rasterises that frame's pictures: a GPU renderer takes a
  // while to start. Without one (`create` throws or gives null) End throws
  // and the next frame asks again. Does not own the renderer either.
  SdlRenderer(SDL_Window* window, std::function<SDL_Renderer*()> create);
  ~SdlRenderer() override;

  void Begin(const Color& clear) override;
  void DrawQuad(const SpriteData* sprite, const Quad& quad, const Color& color) override;
  void DrawText(const std::string& text, const TextStyle& style, float scale, const Quad& box,
                const Color& color) override;
  void End() override;
  glm::vec2 MeasureText(const std::string& text, const TextStyle& style, float wrapWidth) override;
  bool Screenshot(const std::string& pngPath) override;

  // Keep a copy of every finished frame: renderers that lose the back buffer
  // at present (GPU ones) need it for Screenshot.
  void SetCaptureFrames(bool capture);
  // Where TextStyle::font names are looked up; default the assets' fonts/.
  void SetFontFolder(const std::filesystem::path& folder);
  // The device lost its textures: decode and render again on next use.
  void ReleaseTextures();

  uint64_t FramesDrawn() const;
  // Texts rendered to a texture so far; flat while nothing changes.
  uint64_t TextRenders() const;
  // Pictures decoded or rasterised so far.
  uint64_t SpriteDecodes() const;
  // Pixels held in textures now (pictures and texts), at 4 bytes a pixel.
  uint64_t TextureBytes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
