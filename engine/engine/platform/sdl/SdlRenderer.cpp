#include "engine/platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "engine/audio/LocalAssets.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultFontName = "Quicksand-Bold.ttf";
constexpr const char* kSystemDefaultFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
constexpr int kMaxRaster = 4096;
// Unused textures are freed after this many frames.
constexpr uint64_t kSpriteKeepFrames = 600;
constexpr uint64_t kTextKeepFrames = 300;

SDL_Color ToSdl(const Color& c) {
  return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

struct Texture {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
  uint64_t lastUsed = 0;
};

void Free(const Texture& t) {
  if (t.tex) SDL_DestroyTexture(t.tex);
}

int AlignColumn(TextAlign a) {
  switch (a) {
    case TextAlign::UpperLeft:
    case TextAlign::MiddleLeft:
    case TextAlign::LowerLeft:
      return 0;
    case TextAlign::UpperCenter:
    case TextAlign::MiddleCenter:
    case TextAlign::LowerCenter:
      return 1;
    default:
      return 2;
  }
}
int AlignRow(TextAlign a) {  // 0 upper, 1 middle, 2 lower
  return static_cast<int>(a) / 3;
}

}  // namespace

struct SdlRenderer::Impl {
  SDL_Renderer* r;
  float height = 0;  // output height, for flipping y
  uint64_t frame = 0;
  uint64_t framesDrawn = 0;
  uint64_t textRenders = 0;
  uint64_t spriteDecodes = 0;
  bool capture = false;
  SDL_Surface* captured = nullptr;
  fs::path fontFolder;
  fs::path defaultFont;

  // Sprites by id and size bucket (PNGs use bucket 0).
  std::unordered_map<uint64_t, Texture> sprites;
  std::set<uint64_t> badSprites;
  std::unordered_map<uint64_t, glm::ivec2> svgNatural;
  std::unordered_map<std::string, Texture> texts;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  std::set<std::string> missingFonts;
  std::unordered_map<std::string, glm::vec2> measures;

  explicit Impl(SDL_Renderer* renderer) : r(renderer) {
    if (auto folder = LocalAssets::Folder()) fontFolder = *folder / "fonts";
    if (auto staged = LocalAssets::Find(std::string("fonts/") + kDefaultFontName))
      defaultFont = *staged;
    else
      defaultFont = kSystemDefaultFont;
  }

  ~Impl() {
    ReleaseTextures();
    for (auto& [key, f] : fonts) TTF_CloseFont(f);
    if (captured) SDL_FreeSurface(captured);
  }

  void ReleaseTextures() {
    for (auto& [k, t] : sprites) Free(t);
    for (auto& [k, t] : texts) Free(t);
    sprites.clear();
    texts.clear();
  }

  SDL_FPoint Flip(glm::vec2 p) const { return {p.x, height - p.y}; }

  Texture* MakeTexture(uint64_t key, SDL_Surface* s, const std::string& name) {
    if (!s) {
      Log::Error("Sprite '" + name + "' cannot be decoded: " + IMG_GetError());
      return nullptr;
    }
    Texture t;
    t.tex = SDL_CreateTextureFromSurface(r, s);
    t.w = s->w;
    t.h = s->h;
    SDL_FreeSurface(s);
    if (!t.tex) {
      Log::Error("Sprite '" + name + "' cannot be made a texture: " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    ++spriteDecodes;
    return &(sprites[key] = t);
  }

  // SVGs are rasterised at the next size step of 2^(1/4) above the drawn
  // size: crisp at any scale, and a tween across sizes re-rasterises rarely.
  Texture* SpriteTexture(const SpriteData& s, glm::vec2 drawn) {
    if (badSprites.count(s.id)) return nullptr;
    const auto& bytes = s.pngOrSvgBytes;
    auto rw = [&] { return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())); };
    uint64_t key = s.id << 8;
    if (s.isSvg) {
      // SDL_image leaks its buffer on unparsable SVG: turn non-SVG bytes away first.
      std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      if (text.find("<svg") == std::string_view::npos) {
        badSprites.insert(s.id);
        Log::Error("Sprite '" + s.name + "' cannot be decoded: no <svg> element");
        return nullptr;
      }
      glm::ivec2 nat{s.width, s.height};
      if (nat.x <= 0 || nat.y <= 0) {
        auto it = svgNatural.find(s.id);
        if (it == svgNatural.end()) {
          SDL_RWops* src = rw();
          SDL_Surface* probe = IMG_LoadSVG_RW(src);
          SDL_RWclose(src);
          if (!probe) {
            badSprites.insert(s.id);
            Log::Error("Sprite '" + s.name + "' cannot be decoded: " + IMG_GetError());
            return nullptr;
          }
          it = svgNatural.emplace(s.id, glm::ivec2{probe->w, probe->h}).first;
          SDL_FreeSurface(probe);
        }
        nat = it->second;
      }
      float want = std::max(drawn.x / std::max(1, nat.x), drawn.y / std::max(1, nat.y));
      int bucket = std::clamp(
          static_cast<int>(std::ceil(std::log2(std::max(want, 1e-3f)) * 4.f - 1e-3f)), -24, 24);
      key |= static_cast<uint64_t>(bucket + 64) & 0xff;
      if (auto it = sprites.find(key); it != sprites.end()) return &it->second;
      float scale = std::exp2(bucket / 4.f);
      int w = std::max(1, static_cast<int>(std::lround(nat.x * scale)));
      int h = std::max(1, static_cast<int>(std::lround(nat.y * scale)));
      if (std::max(w, h) > kMaxRaster) {
        float k = static_cast<float>(kMaxRaster) / std::max(w, h);
        w = std::max(1, static_cast<int>(w * k));
        h = std::max(1, static_cast<int>(h * k));
      }
      SDL_RWops* src = rw();  // the SVG loaders leave closing to the caller
      SDL_Surface* raster = IMG_LoadSizedSVG_RW(src, w, h);
      SDL_RWclose(src);
      Texture* t = MakeTexture(key, raster, s.name);
      if (!t) badSprites.insert(s.id);
      return t;
    }
    if (auto it = sprites.find(key); it != sprites.end()) return &it->second;
    Texture* t = MakeTexture(key, IMG_Load_RW(rw(), 1), s.name);
    if (!t) badSprites.insert(s.id);
    return t;
  }

  // Quads that are rectangles (turned or mirrored or not) go through
  // RenderCopy: every renderer has a fast path for it, the software one
  // above all. Anything else is two triangles.
  void Draw(SDL_Texture* tex, const glm::vec2 c[4], SDL_Color col) {
    glm::vec2 ax = c[1] - c[0], ay = c[3] - c[0];
    float w = glm::length(ax), h = glm::length(ay);
    constexpr float kEps = 1e-3f;
    bool parallelogram = glm::length(c[2] - (c[0] + ax + ay)) < kEps * (1.f + w + h);
    if (parallelogram && w > kEps && h > kEps && std::abs(glm::dot(ax, ay)) < kEps * w * h) {
      glm::vec2 mid = c[0] + (ax + ay) * 0.5f;
      SDL_FRect dst{mid.x - w * 0.5f, height - mid.y - h * 0.5f, w, h};
      float degrees = glm::degrees(std::atan2(ax.y, ax.x));
      bool mirrored = ax.x * ay.y - ax.y * ay.x < 0.f;
      bool upright = std::abs(degrees) < 1e-3f && !mirrored;
      if (!tex) {
        if (upright) {
          SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
          SDL_RenderFillRectF(r, &dst);
          return;
        }
      } else {
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        if (upright)
          SDL_RenderCopyF(r, tex, nullptr, &dst);
        else  // SDL turns clockwise with y down: the same sense as ours with y up, negated
          SDL_RenderCopyExF(r, tex, nullptr, &dst, -degrees, nullptr,
                            mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        return;
      }
    }
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    // Corners run counter-clockwise from the lower-left; textures are top-down.
    static const SDL_FPoint kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {Flip(c[i]), col, kUv[i]};
    if (tex) {
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(r, tex, v, 4, kIndices, 6);
  }

  fs::path FontPath(const std::string& name) {
    if (name.empty()) return defaultFont;
    std::error_code ec;
    fs::path p = fontFolder / name;
    if (fs::is_regular_file(p, ec)) return p;
    if (missingFonts.insert(name).second)
      Log::Error("Font '" + name + "' not found in " + fontFolder.string() +
                 "; using the default font");
    return defaultFont;
  }

  TTF_Font* Font(const std::string& name, int px) {
    fs::path path = FontPath(name);
    auto key = std::make_pair(path.string(), px);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(key.first.c_str(), px);
    if (!f && missingFonts.insert(key.first).second)
      Log::Error("Font " + key.first + " cannot be opened: " + TTF_GetError());
    fonts[key] = f;  // a failed font stays null: logged once, text not drawn
    return f;
  }

  static int Width(TTF_Font* f, const std::string& line) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0 ? w : 0;
  }

  // Greedy word wrap to `wrap` pixels (0: newlines only). Done here rather
  // than by SDL_ttf so measuring and drawing break lines alike and a
  // trailing space never makes an extra line.
  static std::vector<std::string> Lines(TTF_Font* f, const std::string& text, int wrap) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
      size_t end = text.find('\n', start);
      std::string para =
          text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (wrap <= 0 || Width(f, para) <= wrap) {
        lines.push_back(para);
      } else {
        std::string line;
        size_t i = 0;
        while (i <= para.size()) {
          size_t sp = std::min(para.find(' ', i), para.size());
          std::string word = para.substr(i, sp - i);
          i = sp + 1;
          if (word.empty()) continue;
          std::string candidate = line.empty() ? word : line + ' ' + word;
          if (line.empty() || Width(f, candidate) <= wrap) {
            line = std::move(candidate);
          } else {
            lines.push_back(std::move(line));
            line = std::move(word);
          }
        }
        lines.push_back(std::move(line));
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return lines;
  }

  SDL_Surface* RenderText(TTF_Font* f, const std::string& text, int wrap, TextAlign align) {
    TTF_SetFontWrappedAlign(f, AlignColumn(align) == 0   ? TTF_WRAPPED_ALIGN_LEFT
                               : AlignColumn(align) == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                         : TTF_WRAPPED_ALIGN_RIGHT);
    std::string joined;
    for (const auto& line : Lines(f, text, wrap)) joined += line + '\n';
    joined.pop_back();
    if (joined.empty()) joined = " ";  // SDL_ttf refuses empty text
    // Wrap length 0 breaks at newlines only.
    return TTF_RenderUTF8_Blended_Wrapped(f, joined.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  }

  static std::string TextKey(const std::string& text, const std::string& font, int px, int wrap,
                             TextAlign align) {
    std::string key = font;
    key += '\x1f' + std::to_string(px) + '\x1f' + std::to_string(wrap) + '\x1f' +
           std::to_string(AlignColumn(align)) + '\x1f';
    key += text;
    return key;
  }

  void Sweep() {
    if (frame % 60 != 0) return;
    std::erase_if(sprites, [&](auto& kv) {
      bool old = kv.second.lastUsed + kSpriteKeepFrames < frame;
      if (old) Free(kv.second);
      return old;
    });
    std::erase_if(texts, [&](auto& kv) {
      bool old = kv.second.lastUsed + kTextKeepFrames < frame;
      if (old) Free(kv.second);
      return old;
    });
    if (measures.size() > 4096) measures.clear();
  }

  SDL_Surface* ReadPixels() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
      SDL_FreeSurface(s);
      return nullptr;
    }
    return s;
  }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>(renderer)) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Begin(const Color& clear) {
  Impl& m = *impl_;
  ++m.frame;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m.r, &w, &h);
  m.height = static_cast<float>(h);
  SDL_Color c = ToSdl(clear);
  SDL_SetRenderDrawColor(m.r, c.r, c.g, c.b, c.a);
  SDL_RenderClear(m.r);
}

void SdlRenderer::DrawQuad(const SpriteData* sprite, const Quad& quad, const Color& color) {
  Impl& m = *impl_;
  SDL_Texture* tex = nullptr;
  if (sprite) {
    glm::vec2 drawn{glm::length(quad.corners[1] - quad.corners[0]),
                    glm::length(quad.corners[3] - quad.corners[0])};
    Texture* t = m.SpriteTexture(*sprite, drawn);
    if (!t) return;  // logged once when decoding failed
    t->lastUsed = m.frame;
    tex = t->tex;
  }
  m.Draw(tex, quad.corners, ToSdl(color));
}

void SdlRenderer::DrawText(const std::string& text, const TextStyle& style, float scale,
                           const Quad& box, const Color& color) {
  Impl& m = *impl_;
  if (text.empty() || scale <= 0.f) return;
  const glm::vec2* c = box.corners;
  glm::vec2 ax = c[1] - c[0], ay = c[3] - c[0];
  float bw = glm::length(ax), bh = glm::length(ay);
  ax = bw > 1e-4f ? ax / bw : glm::vec2(1, 0);
  ay = bh > 1e-4f ? ay / bh : glm::vec2(0, 1);
  int px = std::max(1, static_cast<int>(std::lround(style.size * scale)));
  int wrap = style.wrap ? std::max(1, static_cast<int>(std::lround(bw))) : 0;
  std::string key = Impl::TextKey(text, style.font, px, wrap, style.align);
  auto it = m.texts.find(key);
  if (it == m.texts.end()) {
    TTF_Font* f = m.Font(style.font, px);
    if (!f) return;
    SDL_Surface* s = m.RenderText(f, text, wrap, style.align);
    Texture t;
    if (s) {
      t.tex = SDL_CreateTextureFromSurface(m.r, s);
      t.w = s->w;
      t.h = s->h;
      SDL_FreeSurface(s);
      if (t.tex) SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    } else {
      Log::Error("Text cannot be rendered: " + std::string(TTF_GetError()));
    }
    ++m.textRenders;
    it = m.texts.emplace(std::move(key), t).first;
  }
  Texture& t = it->second;
  t.lastUsed = m.frame;
  if (!t.tex) return;
  float w = static_cast<float>(t.w), h = static_cast<float>(t.h);
  int col = AlignColumn(style.align), row = AlignRow(style.align);
  float x0 = col == 0 ? 0.f : col == 1 ? (bw - w) * 0.5f : bw - w;
  float y0 = row == 0 ? bh - h : row == 1 ? (bh - h) * 0.5f : 0.f;
  glm::vec2 o = c[0] + ax * x0 + ay * y0;
  // Upright text lands on whole pixels so glyphs stay sharp.
  if (ax == glm::vec2(1, 0) && ay == glm::vec2(0, 1)) o = glm::round(o);
  glm::vec2 corners[4] = {o, o + ax * w, o + ax * w + ay * h, o + ay * h};
  m.Draw(t.tex, corners, ToSdl(color));
}

void SdlRenderer::End() {
  Impl& m = *impl_;
  if (m.capture) {
    if (m.captured) SDL_FreeSurface(m.captured);
    m.captured = m.ReadPixels();
  }
  SDL_RenderPresent(m.r);
  ++m.framesDrawn;
  m.Sweep();
}

glm::vec2 SdlRenderer::MeasureText(const std::string& text, const TextStyle& style,
                                   float wrapWidth) {
  Impl& m = *impl_;
  int px = std::max(1, style.size);
  TTF_Font* f = m.Font(style.font, px);
  if (!f) return {0.f, 0.f};
  int wrap = wrapWidth > 0.f ? std::max(1, static_cast<int>(std::lround(wrapWidth))) : 0;
  std::string key = Impl::TextKey(text, style.font, px, wrap, style.align);
  if (auto it = m.measures.find(key); it != m.measures.end()) return it->second;
  auto lines = Impl::Lines(f, text, wrap);
  int w = 0;
  for (const auto& line : lines) w = std::max(w, Impl::Width(f, line));
  int h = TTF_FontHeight(f) + static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(f);
  return m.measures[key] = glm::vec2(static_cast<float>(w), static_cast<float>(h));
}

bool SdlRenderer::Screenshot(const std::string& pngPath) {
  Impl& m = *impl_;
  SDL_Surface* s = m.captured ? m.captured : m.ReadPixels();
  if (!s) {
    Log::Error("Screenshot " + pngPath + " failed: cannot read pixels: " + SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
  if (!ok) Log::Error("Screenshot " + pngPath + " failed: " + IMG_GetError());
  if (s != m.captured) SDL_FreeSurface(s);
  return ok;
}

void SdlRenderer::SetCaptureFrames(bool capture) { impl_->capture = capture; }
void SdlRenderer::SetFontFolder(const std::filesystem::path& folder) { impl_->fontFolder = folder; }
void SdlRenderer::ReleaseTextures() { impl_->ReleaseTextures(); }

glm::ivec2 SdlRenderer::OutputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->r, &w, &h);
  return {w, h};
}
uint64_t SdlRenderer::FramesDrawn() const { return impl_->framesDrawn; }
uint64_t SdlRenderer::TextRenders() const { return impl_->textRenders; }
uint64_t SdlRenderer::SpriteDecodes() const { return impl_->spriteDecodes; }

uint64_t SdlRenderer::TextureBytes() const {
  uint64_t bytes = 0;
  for (const auto& [key, t] : impl_->sprites) bytes += uint64_t(t.w) * uint64_t(t.h) * 4u;
  for (const auto& [key, t] : impl_->texts) bytes += uint64_t(t.w) * uint64_t(t.h) * 4u;
  return bytes;
}

}  // namespace engine
