#include "engine/platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/ImageSize.h"
#include "engine/assets/SpriteMaker.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/platform/AssetLocator.h"
#include "engine/platform/ScreenClip.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultFontName = "Quicksand-Bold.ttf";
constexpr const char* kSystemDefaultFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
constexpr int kMaxRaster = 4096;
// A picture cut by the screen's edge whose texels are larger on screen than
// this is drawn texel by texel; see DrawTexels.
constexpr float kMaxTexelPixels = 64.f;
// Larger texts are rendered at this size and drawn scaled up: one glyph
// alone would otherwise take a surface of any size a scene asks for.
constexpr int kMaxFontPixels = 1024;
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
  // Until the first frame ends there may be no SDL_Renderer yet: the frame
  // is kept, and `create` makes the renderer while another thread
  // rasterises the frame's pictures. The window by its id: making the
  // renderer may make the window again.
  Uint32 window = 0;
  std::function<SDL_Renderer*()> create;
  Color firstClear;
  struct KeptDraw {
    const SpriteData* sprite = nullptr;
    Quad quad;
    Color color;
    bool isText = false;
    std::string text;
    TextStyle style;
    float scale = 1.f;
  };
  std::vector<KeptDraw> kept;
  struct SvgPlan {
    uint64_t key = 0;
    int w = 0, h = 0;
  };
  struct Raster {
    SvgPlan plan;
    const SpriteData* sprite = nullptr;
    SDL_Surface* surface = nullptr;
  };
  std::vector<Raster> rasters;
  // Rasterised ahead of their textures, by key.
  std::unordered_map<uint64_t, SDL_Surface*> ready;
  float width = 0;   // output size: what is drawn is clipped to it
  float height = 0;  // also for flipping y
  uint64_t frame = 0;
  uint64_t framesDrawn = 0;
  uint64_t textRenders = 0;
  uint64_t spriteDecodes = 0;
  bool capture = false;
  SDL_Surface* captured = nullptr;
  fs::path fontFolder;  // set by SetFontFolder; else the assets' fonts/
  fs::path assetsRoot;  // what the font paths below were found under
  fs::path assetFonts;
  fs::path defaultFont;

  // Sprites by id and size bucket (PNGs use bucket 0).
  std::unordered_map<uint64_t, Texture> sprites;
  std::set<uint64_t> badSprites;
  std::unordered_map<std::string, Texture> texts;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  std::set<std::string> missingFonts;
  std::unordered_map<std::string, glm::vec2> measures;

  explicit Impl(SDL_Renderer* renderer) : r(renderer) {}

  ~Impl() {
    ReleaseTextures();
    for (auto& [key, surface] : ready) SDL_FreeSurface(surface);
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

  static uint64_t SpriteKey(const SpriteData& s) {
    // The low byte holds the size bucket; a top bit of an id is kept, so no
    // two sprites ever share a key.
    return (s.id << 8) | (s.id & (uint64_t{1} << 63));
  }

  // The texture's key and raster size of an SVG drawn `drawn` pixels large;
  // false (logged, marked bad) when it cannot be rasterised. SVGs are
  // rasterised at the next size step of 2^(1/4) above the drawn size: crisp
  // at any scale, and a tween across sizes re-rasterises rarely.
  bool PlanSvg(const SpriteData& s, glm::vec2 drawn, SvgPlan& plan) {
    const auto& bytes = s.pngOrSvgBytes;
    uint64_t key = SpriteKey(s);
    // SDL_image leaks its buffer on unparsable SVG: turn non-SVG bytes away first.
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.find("<svg") == std::string_view::npos) {
      badSprites.insert(s.id);
      Log::Error("Sprite '" + s.name + "' cannot be decoded: no <svg> element");
      return false;
    }
    glm::ivec2 nat{s.width, s.height};
    if (nat.x <= 0 || nat.y <= 0 || !SpriteMaker::Fits(nat)) {
      // Made by hand rather than by SpriteMaker: size it from the header the
      // same way, never by rasterising at whatever size the file asks for.
      glm::dvec2 size{0, 0};
      try {
        size = ImageSize::Svg(text);
      } catch (const std::runtime_error&) {
      }
      if (!SpriteMaker::Fits(size)) {
        badSprites.insert(s.id);
        Log::Error("Sprite '" + s.name + "' cannot be decoded: not an SVG within the size limits");
        return false;
      }
      nat = glm::ivec2(glm::round(size));
    }
    float want = std::max(drawn.x / std::max(1, nat.x), drawn.y / std::max(1, nat.y));
    // Steps past the largest raster all give that raster: one texture for them.
    const int largest = std::clamp(
        static_cast<int>(std::ceil(
            std::log2(static_cast<float>(kMaxRaster) / static_cast<float>(std::max(nat.x, nat.y))) *
            4.f)),
        -24, 24);
    int bucket = std::clamp(
        static_cast<int>(std::ceil(std::log2(std::max(want, 1e-3f)) * 4.f - 1e-3f)), -24, largest);
    key |= static_cast<uint64_t>(bucket + 64) & 0xff;
    float scale = std::exp2(bucket / 4.f);
    int w = std::max(1, static_cast<int>(std::lround(nat.x * scale)));
    int h = std::max(1, static_cast<int>(std::lround(nat.y * scale)));
    if (std::max(w, h) > kMaxRaster) {
      float k = static_cast<float>(kMaxRaster) / std::max(w, h);
      w = std::max(1, static_cast<int>(w * k));
      h = std::max(1, static_cast<int>(h * k));
    }
    plan = {key, w, h};
    return true;
  }

  static SDL_Surface* RasteriseSvg(const SpriteData& s, const SvgPlan& plan) {
    const auto& bytes = s.pngOrSvgBytes;
    SDL_RWops* src = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* raster = IMG_LoadSizedSVG_RW(src, plan.w, plan.h);
    SDL_RWclose(src);  // the SVG loaders leave closing to the caller
    return raster;
  }

  Texture* SpriteTexture(const SpriteData& s, glm::vec2 drawn) {
    if (badSprites.count(s.id)) return nullptr;
    const auto& bytes = s.pngOrSvgBytes;
    auto rw = [&] { return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())); };
    uint64_t key = SpriteKey(s);
    if (s.isSvg) {
      SvgPlan plan;
      if (!PlanSvg(s, drawn, plan)) return nullptr;
      if (auto it = sprites.find(plan.key); it != sprites.end()) return &it->second;
      SDL_Surface* raster = nullptr;
      if (auto it = ready.find(plan.key); it != ready.end()) {
        raster = it->second;
        ready.erase(it);
      } else {
        raster = RasteriseSvg(s, plan);
      }
      Texture* t = MakeTexture(plan.key, raster, s.name);
      if (!t) badSprites.insert(s.id);
      return t;
    }
    if (auto it = sprites.find(key); it != sprites.end()) return &it->second;
    // Sprites come from SpriteMaker, which refuses oversized pictures; bytes
    // put together by hand are checked again before the decoder sees them.
    bool fits = false;
    try {
      fits = ImageSize::IsPng(bytes) && SpriteMaker::Fits(ImageSize::Png(bytes));
    } catch (const std::runtime_error&) {
    }
    if (!fits) {
      badSprites.insert(s.id);
      Log::Error("Sprite '" + s.name + "' cannot be decoded: not a PNG within the size limits");
      return nullptr;
    }
    Texture* t = MakeTexture(key, IMG_Load_RW(rw(), 1), s.name);
    if (!t) badSprites.insert(s.id);
    return t;
  }

  // Quads that are rectangles (turned or mirrored or not) and lie on the
  // screen go through RenderCopy: every renderer has a fast path for it, the
  // software one above all. Anything else is triangles, clipped to the
  // screen first: the software renderer makes a temporary surface as large
  // as a scaled destination that crosses the screen's edge, so an image of
  // 45000 pixels a side would take gigabytes.
  void Draw(SDL_Texture* tex, const glm::vec2 c[4], SDL_Color col) {
    glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    if (hi.x <= 0.f || hi.y <= 0.f || lo.x >= width || lo.y >= height) return;  // off screen
    const bool inside = lo.x >= 0.f && lo.y >= 0.f && hi.x <= width && hi.y <= height;
    glm::vec2 ax = c[1] - c[0], ay = c[3] - c[0];
    float w = glm::length(ax), h = glm::length(ay);
    constexpr float kEps = 1e-3f;
    const bool parallelogram =
        glm::length(c[2] - (c[0] + ax + ay)) < kEps * (1.f + w + h) && w > kEps && h > kEps;
    const bool rectangle = parallelogram && std::abs(glm::dot(ax, ay)) < kEps * w * h;
    const float degrees = glm::degrees(std::atan2(ax.y, ax.x));
    const bool mirrored = ax.x * ay.y - ax.y * ay.x < 0.f;
    const bool upright = rectangle && std::abs(degrees) < 1e-3f && !mirrored;
    const bool axisAligned =
        rectangle && ((std::abs(ax.y) < kEps * w && std::abs(ay.x) < kEps * h) ||
                      (std::abs(ax.x) < kEps * w && std::abs(ay.y) < kEps * h));
    if ((!tex && upright) || (tex && rectangle && inside)) {
      glm::vec2 mid = c[0] + (ax + ay) * 0.5f;
      SDL_FRect dst{mid.x - w * 0.5f, height - mid.y - h * 0.5f, w, h};
      if (!tex) {
        // A plain fill clips exactly.
        glm::vec2 from = glm::max(lo, glm::vec2(0.f)), to = glm::min(hi, glm::vec2(width, height));
        SDL_FRect clipped{from.x, height - to.y, to.x - from.x, to.y - from.y};
        SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
        SDL_RenderFillRectF(r, &clipped);
        return;
      }
      SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(tex, col.a);
      if (upright)
        SDL_RenderCopyF(r, tex, nullptr, &dst);
      else  // SDL turns clockwise with y down: the same sense as ours with y up, negated
        SDL_RenderCopyExF(r, tex, nullptr, &dst, -degrees, nullptr,
                          mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
      return;
    }
    // Corners run counter-clockwise from the lower-left; textures are top-down.
    static const glm::vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    ClippedVertex polygon[4];
    for (int i = 0; i < 4; ++i) polygon[i] = {c[i], kUv[i]};
    ClippedVertex clipped[ScreenClip::kMaxVertices];
    const int n = ScreenClip::Clip(polygon, 4, glm::vec2(width, height), clipped);
    if (n < 3) return;
    glm::ivec2 texels{0, 0};
    if (tex && parallelogram &&
        SDL_QueryTexture(tex, nullptr, nullptr, &texels.x, &texels.y) == 0 && texels.x > 0 &&
        texels.y > 0) {
      DrawTexels(tex, c[3], ax, -ay, clipped, n, texels, axisAligned, col);
      return;
    }
    Geometry(tex, clipped, n, col);
  }

  // The software renderer takes texture coordinates in whole texels, so a
  // picture cut by the screen's edge is drawn in whole texels: those on screen
  // in one piece while each is small (the piece then reaches past the edge
  // by a texel at most), one by one when they are large.
  void DrawTexels(SDL_Texture* tex, glm::vec2 origin, glm::vec2 du, glm::vec2 dv,
                  const ClippedVertex* clipped, int n, glm::ivec2 size, bool axisAligned,
                  SDL_Color col) {
    const glm::vec2 texels(size);
    glm::vec2 lo = clipped[0].uv, hi = clipped[0].uv;
    for (int i = 1; i < n; ++i) {
      lo = glm::min(lo, clipped[i].uv);
      hi = glm::max(hi, clipped[i].uv);
    }
    const glm::ivec2 first =
        glm::clamp(glm::ivec2(glm::floor(lo * texels)), glm::ivec2(0), size - 1);
    const glm::ivec2 last = glm::clamp(glm::ivec2(glm::ceil(hi * texels)), first + 1, size);
    // The picture's corner at texture coordinates `uv`.
    auto at = [&](glm::vec2 uv) { return origin + du * uv.x + dv * uv.y; };
    auto block = [&](glm::ivec2 from, glm::ivec2 to, ClippedVertex* out) {
      const glm::vec2 a = glm::vec2(from) / texels, b = glm::vec2(to) / texels;
      out[0] = {at({a.x, b.y}), {a.x, b.y}};
      out[1] = {at({b.x, b.y}), {b.x, b.y}};
      out[2] = {at({b.x, a.y}), {b.x, a.y}};
      out[3] = {at({a.x, a.y}), {a.x, a.y}};
    };
    const float texelPixels = std::max(glm::length(du) / texels.x, glm::length(dv) / texels.y);
    if (texelPixels <= kMaxTexelPixels) {
      ClippedVertex whole[4];
      block(first, last, whole);
      Geometry(tex, whole, 4, col);
      return;
    }
    // Each texel alone, cut to the screen, in its one colour.
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    for (int y = first.y; y < last.y; ++y)
      for (int x = first.x; x < last.x; ++x) {
        ClippedVertex cell[4], part[ScreenClip::kMaxVertices];
        block({x, y}, {x + 1, y + 1}, cell);
        const int m = ScreenClip::Clip(cell, 4, glm::vec2(width, height), part);
        if (m < 3) continue;
        if (axisAligned) {  // a copy: the software renderer would make one anyway, wrongly
          glm::vec2 from = part[0].position, to = part[0].position;
          for (int i = 1; i < m; ++i) {
            from = glm::min(from, part[i].position);
            to = glm::max(to, part[i].position);
          }
          // Whole pixels, so that neighbouring texels meet without a seam.
          from = glm::round(from);
          to = glm::round(to);
          const SDL_Rect src{x, y, 1, 1};
          const SDL_FRect dst{from.x, height - to.y, to.x - from.x, to.y - from.y};
          SDL_RenderCopyF(r, tex, &src, &dst);
          continue;
        }
        const glm::vec2 centre = (glm::vec2(x, y) + 0.5f) / texels;
        for (int i = 0; i < m; ++i) part[i].uv = centre;
        Geometry(tex, part, m, col);
      }
  }

  // A convex polygon as a triangle fan.
  void Geometry(SDL_Texture* tex, const ClippedVertex* corners, int n, SDL_Color col) {
    SDL_Vertex v[ScreenClip::kMaxVertices];
    for (int i = 0; i < n; ++i)
      v[i] = {Flip(corners[i].position), col, {corners[i].uv.x, corners[i].uv.y}};
    // The fan starts at the upper-left corner: the software renderer turns
    // two triangles that make a rectangle into a copy, and gets it wrong when
    // their shared side runs from the lower-left to the upper-right.
    int first = 0;
    for (int i = 1; i < n; ++i)
      if (v[i].position.x + v[i].position.y < v[first].position.x + v[first].position.y) first = i;
    std::rotate(v, v + first, v + n);
    int indices[3 * (ScreenClip::kMaxVertices - 2)];
    int count = 0;
    for (int i = 1; i + 1 < n; ++i) {
      indices[count++] = 0;
      indices[count++] = i;
      indices[count++] = i + 1;
    }
    if (tex) {
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(r, tex, v, n, indices, count);
  }

  // Looked up again whenever the assets folder changes (AssetLocator::SetRoot).
  void FindFonts() {
    fs::path root = AssetLocator::Root();
    if (!defaultFont.empty() && root == assetsRoot) return;
    assetsRoot = root;
    assetFonts = root.empty() ? fs::path() : root / "fonts";
    std::error_code ec;
    fs::path staged = assetFonts / kDefaultFontName;
    defaultFont = !root.empty() && fs::is_regular_file(staged, ec) ? staged : kSystemDefaultFont;
  }

  fs::path FontPath(const std::string& name) {
    FindFonts();
    if (name.empty()) return defaultFont;
    const fs::path& folder = fontFolder.empty() ? assetFonts : fontFolder;
    std::error_code ec;
    fs::path p = folder / name;
    if (!folder.empty() && fs::is_regular_file(p, ec)) return p;
    if (missingFonts.insert(name).second)
      Log::Error("Font '" + name + "' not found in " + folder.string() +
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

  // Bytes taken by the first `chars` characters of UTF-8 `s`.
  static size_t Utf8Prefix(std::string_view s, size_t chars) {
    size_t i = 0;
    for (; i < s.size() && chars > 0; --chars) {
      ++i;
      while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
  }

  // Bytes of `s`, whole characters, that fit in `width` pixels; at least one
  // character, so breaking always moves on.
  static size_t FitBytes(TTF_Font* f, std::string_view s, int width) {
    // No more characters than pixels fit: measuring only that many keeps a
    // long word's breaking linear.
    std::string prefix(s.substr(0, Utf8Prefix(s, static_cast<size_t>(std::max(width, 0)) + 1)));
    int extent = 0, count = 0;
    if (TTF_MeasureUTF8(f, prefix.c_str(), width, &extent, &count) != 0) count = 0;
    return Utf8Prefix(s, static_cast<size_t>(std::max(count, 1)));
  }

  // Greedy word wrap to `wrap` pixels (0: newlines only); a word wider than
  // a line is broken between characters. Done here rather than by SDL_ttf so
  // measuring and drawing break lines alike and a trailing space never makes
  // an extra line.
  static std::vector<std::string> Lines(TTF_Font* f, const std::string& text, int wrap) {
    std::vector<std::string> lines;
    std::string line;
    auto startLine = [&](std::string_view word) {
      if (Width(f, std::string(word)) > wrap)
        for (size_t n; (n = FitBytes(f, word, wrap)) < word.size(); word.remove_prefix(n))
          lines.emplace_back(word.substr(0, n));
      line = std::string(word);
    };
    size_t start = 0;
    for (;;) {
      size_t end = text.find('\n', start);
      std::string para =
          text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (wrap <= 0 || Width(f, para) <= wrap) {
        lines.push_back(para);
      } else {
        line.clear();
        size_t i = 0;
        while (i <= para.size()) {
          size_t sp = std::min(para.find(' ', i), para.size());
          std::string word = para.substr(i, sp - i);
          i = sp + 1;
          if (word.empty()) continue;
          if (line.empty()) {
            startLine(word);
            continue;
          }
          std::string candidate = line + ' ' + word;
          if (Width(f, candidate) <= wrap) {
            line = std::move(candidate);
          } else {
            lines.push_back(std::exchange(line, {}));
            startLine(word);
          }
        }
        lines.push_back(std::move(line));
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return lines;
  }

  // What of `lines` fits one text surface within the picture limits: each
  // line cut to the widest side, then as many lines as the pixel count
  // allows. False when something had to go.
  static bool FitSurface(TTF_Font* f, std::vector<std::string>& lines) {
    bool cut = false;
    int widest = 1;
    for (auto& line : lines) {
      int w = Width(f, line);
      if (w > SpriteMaker::kMaxSide) {
        line.resize(FitBytes(f, line, SpriteMaker::kMaxSide));
        w = Width(f, line);
        cut = true;
      }
      widest = std::max(widest, w);
    }
    const int64_t tallest =
        std::min<int64_t>(SpriteMaker::kMaxSide, SpriteMaker::kMaxPixels / widest);
    const int skip = std::max(1, TTF_FontLineSkip(f));
    const size_t most = static_cast<size_t>(std::max<int64_t>(1, tallest / skip));
    if (lines.size() > most) {
      lines.resize(most);
      cut = true;
    }
    return cut;
  }

  SDL_Surface* RenderText(TTF_Font* f, const std::string& text, int wrap, TextAlign align) {
    TTF_SetFontWrappedAlign(f, AlignColumn(align) == 0   ? TTF_WRAPPED_ALIGN_LEFT
                               : AlignColumn(align) == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                         : TTF_WRAPPED_ALIGN_RIGHT);
    std::vector<std::string> lines = Lines(f, text, wrap);
    if (FitSurface(f, lines))
      Log::Warning("Text of " + std::to_string(text.size()) +
                   " bytes is too large to draw whole; drawn cut to " +
                   std::to_string(lines.size()) + " lines");
    std::string joined;
    for (const auto& line : lines) joined += line + '\n';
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

  // Notes a draw of the first frame; its SVGs are rasterised at End.
  void Keep(KeptDraw draw) {
    if (draw.sprite && draw.sprite->isSvg && !badSprites.count(draw.sprite->id)) {
      const glm::vec2* c = draw.quad.corners;
      SvgPlan plan;
      if (PlanSvg(*draw.sprite, {glm::length(c[1] - c[0]), glm::length(c[3] - c[0])}, plan) &&
          !ready.count(plan.key) &&
          std::none_of(rasters.begin(), rasters.end(),
                       [&](const Raster& x) { return x.plan.key == plan.key; }))
        rasters.push_back({plan, draw.sprite, nullptr});
    }
    kept.push_back(std::move(draw));
  }

  // Makes the renderer while a thread rasterises the kept frame's SVGs.
  void CreateRenderer() {
    auto rasterise = [this] {
      for (Raster& x : rasters) x.surface = RasteriseSvg(*x.sprite, x.plan);
    };
    std::thread worker;
    if (Platform::HasThreads() && !rasters.empty())
      worker = std::thread([&rasterise] {
        // Behind the thread making the renderer and the display server.
        SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
        rasterise();
      });
    SDL_Renderer* made = nullptr;
    std::string fault;
    try {
      made = create();
    } catch (const std::exception& e) {
      fault = e.what();
    }
    if (worker.joinable())
      worker.join();
    else
      rasterise();
    for (Raster& x : rasters)
      if (x.surface && !ready.emplace(x.plan.key, x.surface).second) SDL_FreeSurface(x.surface);
    rasters.clear();
    if (!made) {
      kept.clear();
      throw std::runtime_error(fault.empty() ? "Cannot create a renderer" : fault);
    }
    r = made;
    create = nullptr;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  }

  SDL_Surface* ReadPixels() {
    if (!r) return nullptr;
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

SdlRenderer::SdlRenderer(SDL_Window* window, std::function<SDL_Renderer*()> create)
    : impl_(std::make_unique<Impl>(nullptr)) {
  impl_->window = SDL_GetWindowID(window);
  impl_->create = std::move(create);
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Begin(const Color& clear) {
  Impl& m = *impl_;
  ++m.frame;
  int w = 0, h = 0;
  if (!m.r) {
    if (SDL_Window* window = SDL_GetWindowFromID(m.window))
      SDL_GetWindowSizeInPixels(window, &w, &h);
    m.width = static_cast<float>(w);
    m.height = static_cast<float>(h);
    m.firstClear = clear;
    m.kept.clear();
    return;
  }
  SDL_GetRendererOutputSize(m.r, &w, &h);
  m.width = static_cast<float>(w);
  m.height = static_cast<float>(h);
  SDL_Color c = ToSdl(clear);
  SDL_SetRenderDrawColor(m.r, c.r, c.g, c.b, c.a);
  SDL_RenderClear(m.r);
}

void SdlRenderer::DrawQuad(const SpriteData* sprite, const Quad& quad, const Color& color) {
  Impl& m = *impl_;
  if (!quad.IsDrawable()) return;  // NaN would reach float-to-int casts below and in SDL
  // Nothing shows: a picture fading in is rasterised once it does.
  if (ToSdl(color).a == 0) return;
  if (!m.r) {
    m.Keep({.sprite = sprite, .quad = quad, .color = color});
    return;
  }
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
  if (text.empty() || !(scale > 0.f && scale < Quad::kMaxCoordinate) || !box.IsDrawable() ||
      ToSdl(color).a == 0)
    return;
  if (!m.r) {
    m.Keep({.quad = box,
            .color = color,
            .isText = true,
            .text = text,
            .style = style,
            .scale = scale});
    return;
  }
  const glm::vec2* c = box.corners;
  glm::vec2 ax = c[1] - c[0], ay = c[3] - c[0];
  float bw = glm::length(ax), bh = glm::length(ay);
  ax = bw > 1e-4f ? ax / bw : glm::vec2(1, 0);
  ay = bh > 1e-4f ? ay / bh : glm::vec2(0, 1);
  const double wanted = std::max(1.0, std::round(static_cast<double>(style.size) * scale));
  const int px = static_cast<int>(std::min(wanted, static_cast<double>(kMaxFontPixels)));
  const float magnify = static_cast<float>(wanted / px);  // above 1 past the largest font size
  int wrap = style.wrap ? std::max(1, static_cast<int>(std::lround(bw / magnify))) : 0;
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
  float w = static_cast<float>(t.w) * magnify, h = static_cast<float>(t.h) * magnify;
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
  if (!m.r) {
    m.CreateRenderer();
    // The kept frame, drawn now that there is a renderer.
    std::vector<Impl::KeptDraw> kept = std::move(m.kept);
    m.kept.clear();
    --m.frame;
    Begin(m.firstClear);
    for (const Impl::KeptDraw& d : kept) {
      if (d.isText)
        DrawText(d.text, d.style, d.scale, d.quad, d.color);
      else
        DrawQuad(d.sprite, d.quad, d.color);
    }
    for (auto& [key, surface] : m.ready) SDL_FreeSurface(surface);
    m.ready.clear();
  }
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
  int px = std::clamp(style.size, 1, kMaxFontPixels);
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
