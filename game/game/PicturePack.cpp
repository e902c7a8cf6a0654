#include "game/PicturePack.h"

#include <algorithm>
#include <cmath>

#include "data/Base64.h"
#include "data/JsonUtils.h"
#include "engine/platform/PictureFile.h"
#include "game/DrawingSprites.h"

namespace dino {

namespace {

using engine::Pixels;

Pixels Pad(const Pixels& in, int w, int h) {
  Pixels out(w, h);
  std::fill(out.rgba.begin(), out.rgba.end(), uint8_t{255});
  const int ox = (w - in.width) / 2, oy = (h - in.height) / 2;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      // Over white, so a see-through picture looks as on paper.
      const uint8_t* s = in.At(x, y);
      uint8_t* d = out.At(x + ox, y + oy);
      for (int c = 0; c < 3; ++c)
        d[c] = static_cast<uint8_t>((s[c] * s[3] + 255 * (255 - s[3])) / 255);
    }
  return out;
}

// The middle of a picture a little too narrow or too wide, so that it needs
// less padding or none.
Pixels Trim(const Pixels& in) {
  const float aspect = static_cast<float>(in.width) / static_cast<float>(in.height);
  int w = in.width, h = in.height;
  const float keep = 1.f - PicturePack::kMostTrimmed;
  if (aspect < PicturePack::kNarrowest)
    h = std::max(static_cast<int>(std::ceil(h * keep)),
                 static_cast<int>(std::floor(w / PicturePack::kNarrowest)));
  if (aspect > PicturePack::kWidest)
    w = std::max(static_cast<int>(std::ceil(w * keep)),
                 static_cast<int>(std::floor(h * PicturePack::kWidest)));
  w = std::min(w, in.width), h = std::min(h, in.height);
  if (w == in.width && h == in.height) return in;
  Pixels out(w, h);
  const int ox = (in.width - w) / 2, oy = (in.height - h) / 2;
  for (int y = 0; y < h; ++y)
    std::copy_n(in.At(ox, oy + y), static_cast<size_t>(w) * 4, out.At(0, y));
  return out;
}

Pixels Bilinear(const Pixels& in, int w, int h) {
  Pixels out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = std::clamp((x + 0.5f) * in.width / w - 0.5f, 0.f, in.width - 1.f);
      const float fy = std::clamp((y + 0.5f) * in.height / h - 0.5f, 0.f, in.height - 1.f);
      const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
      const int x1 = std::min(x0 + 1, in.width - 1), y1 = std::min(y0 + 1, in.height - 1);
      const float tx = fx - x0, ty = fy - y0;
      for (int c = 0; c < 4; ++c) {
        const float top = in.At(x0, y0)[c] * (1 - tx) + in.At(x1, y0)[c] * tx;
        const float bottom = in.At(x0, y1)[c] * (1 - tx) + in.At(x1, y1)[c] * tx;
        out.At(x, y)[c] = static_cast<uint8_t>(std::lround(top * (1 - ty) + bottom * ty));
      }
    }
  return out;
}

std::string Png(const Pixels& p) {
  return PicturePack::kPngData + Base64::Encode(engine::PictureFile::EncodePng(p));
}

// Whether (x, y) of piece `l` lies within `width` pixels of another piece.
bool NearEdge(const PictureCut& cut, int x, int y, int l, int width) {
  for (int dy = -width; dy <= width; ++dy)
    for (int dx = -width; dx <= width; ++dx) {
      const int u = x + dx, v = y + dy;
      if (u < 0 || v < 0 || u >= cut.size.x || v >= cut.size.y) continue;
      if (dx * dx + dy * dy <= width * width && cut.At(u, v) != l) return true;
    }
  return false;
}

constexpr uint8_t kEdge[3] = {48, 40, 72};
// Wide enough to stand out against a sky or paper of the piece's own colour
// at the smallest phone's scale.
constexpr int kEdgeWidth = 3;

// The piece alone, in its box, with a dark edge so it reads as a piece.
Pixels PiecePicture(const Pixels& picture, const PictureCut& cut, int k) {
  const PictureCut::Piece& p = cut.pieces[static_cast<size_t>(k)];
  Pixels out(p.max.x - p.min.x, p.max.y - p.min.y);
  for (int y = p.min.y; y < p.max.y; ++y)
    for (int x = p.min.x; x < p.max.x; ++x) {
      if (cut.At(x, y) != k) continue;
      uint8_t* d = out.At(x - p.min.x, y - p.min.y);
      std::copy_n(picture.At(x, y), 4, d);
      d[3] = 255;
      if (NearEdge(cut, x, y, k, kEdgeWidth))
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((d[c] * 3 + kEdge[c] * 7) / 10);
    }
  return out;
}

// The rings round a packaged drawing's glow (tools/art/model.py): how far
// each reaches beyond the piece, in parts of the margin, and its opacity.
// Stacked they fade in steps, 0.71, 0.43, 0.18, over the whole margin; a made
// drawing's mark glows as softly as a packaged one's and lets as much of the
// dark edge behind it through.
struct GlowRing {
  float reach, opacity;
};
constexpr GlowRing kGlowRings[] = {{0.25f, 0.5f}, {0.6f, 0.3f}, {1.f, 0.18f}};

// The piece's silhouette in white, its box grown by the margin, with the
// packaged glows' soft rim over the margin.
Pixels GlowPicture(const PictureCut& cut, int k) {
  const PictureCut::Piece& p = cut.pieces[static_cast<size_t>(k)];
  const int m = PicturePack::kGlowMargin;
  const int w = p.max.x - p.min.x + 2 * m, h = p.max.y - p.min.y + 2 * m;
  std::vector<float> d(static_cast<size_t>(w) * h, 1e9f);
  auto inside = [&](int x, int y) {
    const int u = x + p.min.x - m, v = y + p.min.y - m;
    return u >= 0 && v >= 0 && u < cut.size.x && v < cut.size.y && cut.At(u, v) == k;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (inside(x, y)) d[static_cast<size_t>(y) * w + x] = 0.f;
  const float diagonal = std::sqrt(2.f);
  auto at = [&](int x, int y) -> float& { return d[static_cast<size_t>(y) * w + x]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (x > 0) at(x, y) = std::min(at(x, y), at(x - 1, y) + 1.f);
      if (y > 0) at(x, y) = std::min(at(x, y), at(x, y - 1) + 1.f);
      if (x > 0 && y > 0) at(x, y) = std::min(at(x, y), at(x - 1, y - 1) + diagonal);
      if (x + 1 < w && y > 0) at(x, y) = std::min(at(x, y), at(x + 1, y - 1) + diagonal);
    }
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      if (x + 1 < w) at(x, y) = std::min(at(x, y), at(x + 1, y) + 1.f);
      if (y + 1 < h) at(x, y) = std::min(at(x, y), at(x, y + 1) + 1.f);
      if (x + 1 < w && y + 1 < h) at(x, y) = std::min(at(x, y), at(x + 1, y + 1) + diagonal);
      if (x > 0 && y + 1 < h) at(x, y) = std::min(at(x, y), at(x - 1, y + 1) + diagonal);
    }
  Pixels out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float clear = 1.f;
      for (const GlowRing& ring : kGlowRings) {
        // A pixel at distance d spans d-1..d beyond the piece's edge: a ring
        // ending inside it covers it in part, smoothed as a drawn one is.
        const float cover = std::clamp(ring.reach * m - at(x, y) + 1.f, 0.f, 1.f);
        clear *= 1.f - ring.opacity * cover;
      }
      uint8_t* o = out.At(x, y);
      o[0] = o[1] = o[2] = 255;
      o[3] = static_cast<uint8_t>(at(x, y) == 0.f ? 255 : std::lround(255.f * (1.f - clear)));
    }
  return out;
}

// The whole canvas: the picture paled, with the cut drawn on it.
Pixels OutlinePicture(const Pixels& picture, const PictureCut& cut, glm::ivec2 offset) {
  Pixels out(PicturePack::kCanvasWidth, PicturePack::kCanvasHeight);
  for (int y = 0; y < cut.size.y; ++y)
    for (int x = 0; x < cut.size.x; ++x) {
      uint8_t* d = out.At(x + offset.x, y + offset.y);
      const uint8_t* s = picture.At(x, y);
      const bool edge = NearEdge(cut, x, y, cut.At(x, y), 1);
      for (int c = 0; c < 3; ++c)
        d[c] = edge ? kEdge[c] : static_cast<uint8_t>((s[c] * 35 + 255 * 65) / 100);
      d[3] = 255;
    }
  return out;
}

// A card like the packaged drawings': the whole picture on paper in a
// rounded frame, the size of theirs.
Pixels Thumbnail(const Pixels& picture) {
  constexpr int kW = 400, kH = 320, kInset = 16;
  constexpr float kRadius = 42.f, kFrame = 6.f, kHalfW = kW / 2.f - 3.f, kHalfH = kH / 2.f - 3.f;
  constexpr uint8_t kPaper[3] = {255, 251, 232}, kInk[3] = {45, 35, 70};
  const float f =
      std::min(float(kW - 2 * kInset) / picture.width, float(kH - 2 * kInset) / picture.height);
  const int w = std::max(1, static_cast<int>(std::lround(picture.width * f)));
  const int h = std::max(1, static_cast<int>(std::lround(picture.height * f)));
  const Pixels small = engine::PixelOps::ScaleDown(picture, std::max(w, h), int64_t{w} * h);
  const int ox = (kW - small.width) / 2, oy = (kH - small.height) / 2;
  Pixels out(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Distance outside the frame's rounded outline (negative within).
      const float qx = std::abs(x + 0.5f - kW / 2.f) - (kHalfW - kRadius);
      const float qy = std::abs(y + 0.5f - kH / 2.f) - (kHalfH - kRadius);
      const float d = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) +
                      std::min(std::max(qx, qy), 0.f) - kRadius;
      uint8_t* o = out.At(x, y);
      const uint8_t* fill = kPaper;
      const int u = x - ox, v = y - oy;
      if (u >= 0 && v >= 0 && u < small.width && v < small.height) fill = small.At(u, v);
      const float ink = std::clamp(d + kFrame + 0.5f, 0.f, 1.f);
      for (int c = 0; c < 3; ++c)
        o[c] = static_cast<uint8_t>(std::lround(fill[c] * (1 - ink) + kInk[c] * ink));
      o[3] = static_cast<uint8_t>(std::lround(255 * std::clamp(0.5f - d, 0.f, 1.f)));
    }
  return out;
}

}  // namespace

float PicturePack::FingertipUnits() {
  return kFingertipMm * kCanvasHeight / (kSmallestPhoneHeightMm * kBoardShare);
}

Pixels PicturePack::Prepare(const Pixels& original) {
  const Pixels picture = Trim(original);
  int w = picture.width, h = picture.height;
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  if (aspect < kNarrowest) w = static_cast<int>(std::ceil(h * kNarrowest));
  if (aspect > kWidest) h = static_cast<int>(std::ceil(w / kWidest));
  Pixels padded = Pad(picture, w, h);
  const double f = std::min(double(kCanvasWidth) / w, double(kCanvasHeight) / h);
  const int tw = std::clamp(static_cast<int>(std::floor(w * f)), 1, kCanvasWidth);
  const int th = std::clamp(static_cast<int>(std::floor(h * f)), 1, kCanvasHeight);
  if (f < 1.0) {
    Pixels down = engine::PixelOps::ScaleDown(padded, std::max(tw, th), int64_t{tw} * th);
    return down.width == tw && down.height == th ? down : Bilinear(down, tw, th);
  }
  return Bilinear(padded, tw, th);
}

std::string PicturePack::Make(const Pixels& prepared, int index, uint64_t seed,
                              PictureCut* cutOut) {
  Maker maker(prepared, index, seed);
  maker.Cut();
  for (int k = 0; k < PictureCutter::kPieces; ++k) maker.Piece(k);
  maker.Extras();
  std::string text = maker.Text();
  if (cutOut) *cutOut = std::move(maker.TheCut());
  return text;
}

PicturePack::Maker::Maker(const Pixels& prepared, int index, uint64_t seed)
    : prepared_(prepared), index_(index), seed_(seed) {}

void PicturePack::Maker::Cut() {
  cut_ = PictureCutter::Cut({prepared_.width, prepared_.height}, seed_, FingertipUnits());
  offset_ = {(kCanvasWidth - prepared_.width) / 2, (kCanvasHeight - prepared_.height) / 2};
  pictures_.assign(2 * PictureCutter::kPieces, {});
}

void PicturePack::Maker::Piece(int k) {
  pictures_[static_cast<size_t>(k) * 2] = Png(PiecePicture(prepared_, cut_, k));
  pictures_[static_cast<size_t>(k) * 2 + 1] = Png(GlowPicture(cut_, k));
}

void PicturePack::Maker::Extras() {
  outline_ = Png(OutlinePicture(prepared_, cut_, offset_));
  thumbnail_ = Png(Thumbnail(prepared_));
}

std::string PicturePack::Maker::Text() {
  const std::string d = std::to_string(index_);
  Json pictures = Json::object();
  Json pieces = Json::array();
  for (int k = 0; k < PictureCutter::kPieces; ++k) {
    const PictureCut::Piece& p = cut_.pieces[static_cast<size_t>(k)];
    const std::string sprite = DrawingSprites::PieceName(index_, k);
    const std::string glow = DrawingSprites::GlowName(index_, k);
    pictures[sprite] = std::move(pictures_[static_cast<size_t>(k) * 2]);
    pictures[glow] = std::move(pictures_[static_cast<size_t>(k) * 2 + 1]);
    // Boxes have y up from the canvas's lower-left.
    pieces.push_back(Json{{"number", k + 1},
                          {"sprite", sprite},
                          {"glow", glow},
                          {"x", offset_.x + p.min.x},
                          {"y", kCanvasHeight - (offset_.y + p.max.y)},
                          {"width", p.max.x - p.min.x},
                          {"height", p.max.y - p.min.y},
                          {"layer", k}});
  }
  pictures[DrawingSprites::OutlineName(index_)] = std::move(outline_);
  pictures["THUMB_" + d] = std::move(thumbnail_);
  Json drawing{{"index", index_},           {"width", kCanvasWidth},
               {"height", kCanvasHeight},   {"outline", DrawingSprites::OutlineName(index_)},
               {"thumbnail", "THUMB_" + d}, {"glowMargin", kGlowMargin},
               {"pieces", pieces}};
  Json root{{"index", index_},
            {"made_here", true},
            {"layout", Json{{"drawings", Json::array({drawing})}}},
            {"pictures", pictures}};
  return root.dump();
}

}  // namespace dino
