// The cut of a picture into ten pieces, and the pack made of it: every piece
// one region at least a fingertip across on the smallest phone, with wavy
// edges; the pieces' pictures at their boxes cover the picture exactly once;
// the same picture and seed give the same cut.
#include <gtest/gtest.h>

#include <numeric>
#include <queue>
#include <set>

#include "data/Base64.h"
#include "data/JsonUtils.h"
#include "engine/platform/PictureFile.h"
#include "game/DrawingLayout.h"
#include "game/PictureCutter.h"
#include "game/PicturePack.h"
#include "support/PictureFixtures.h"

namespace {

using dino::PictureCut;
using dino::PictureCutter;
using dino::PicturePack;

int Regions(const PictureCut& cut, int piece) {
  std::vector<bool> seen(cut.label.size(), false);
  int regions = 0;
  for (int start = 0; start < cut.size.x * cut.size.y; ++start) {
    if (seen[size_t(start)] || cut.label[size_t(start)] != piece) continue;
    ++regions;
    std::queue<int> q;
    q.push(start);
    seen[size_t(start)] = true;
    while (!q.empty()) {
      const int at = q.front();
      q.pop();
      const int x = at % cut.size.x, y = at / cut.size.x;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int u = x + dx, v = y + dy;
        if (u < 0 || v < 0 || u >= cut.size.x || v >= cut.size.y) continue;
        const int n = v * cut.size.x + u;
        if (!seen[size_t(n)] && cut.label[size_t(n)] == piece) seen[size_t(n)] = true, q.push(n);
      }
    }
  }
  return regions;
}

// Prepared sizes of a landscape photo, the narrowest and widest pictures, a
// whole canvas and a small one.
const glm::ivec2 kSizes[] = {{1000, 750}, {640, 800}, {1000, 500}, {1000, 800}, {400, 300}};

TEST(PictureCutter, TenWavyConnectedPiecesEachAFingertipAcross) {
  for (glm::ivec2 size : kSizes)
    for (uint64_t seed : {1ull, 77ull, 123456789ull}) {
      // The fingertip in pixels: prepared pictures have one a canvas unit;
      // a smaller picture is shown larger.
      const float scale = std::min(1000.f / size.x, 800.f / size.y);
      const float fingertip = PicturePack::FingertipUnits() / scale;
      const PictureCut cut = PictureCutter::Cut(size, seed, fingertip);
      SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << " seed " << seed);
      ASSERT_EQ(cut.pieces.size(), 10u);
      int64_t area = 0;
      for (int k = 0; k < 10; ++k) {
        const PictureCut::Piece& p = cut.pieces[size_t(k)];
        area += p.area;
        EXPECT_EQ(Regions(cut, k), 1) << "piece " << k;
        EXPECT_GE(p.inscribed, fingertip) << "piece " << k;
        // Not a rectangle: a wavy piece fills clearly less than its box.
        EXPECT_LT(double(p.area), 0.95 * (p.max.x - p.min.x) * (p.max.y - p.min.y)) << k;
      }
      EXPECT_EQ(area, int64_t(size.x) * size.y);
    }
}

TEST(PictureCutter, TheSameSeedGivesTheSameCutAnotherSeedAnother) {
  const PictureCut a = PictureCutter::Cut({800, 600}, 42, 100);
  EXPECT_EQ(a.label, PictureCutter::Cut({800, 600}, 42, 100).label);
  EXPECT_NE(a.label, PictureCutter::Cut({800, 600}, 43, 100).label);
}

// Each piece's picture drawn at its box on the canvas: every pixel of the
// picture is covered by exactly one opaque piece pixel, nothing outside it.
TEST(PicturePack, PiecesAtTheirBoxesCoverThePictureOnceAndTheLayoutReads) {
  const engine::Pixels picture =
      engine::PictureFile::Decode(testing_support::ReadPicture("picture.webp"));
  const engine::Pixels prepared = PicturePack::Prepare(picture);
  ASSERT_EQ(glm::ivec2(prepared.width, prepared.height), glm::ivec2(1000, 500));
  const dino::Json pack = dino::Json::parse(PicturePack::Make(prepared, 100, 5));
  EXPECT_EQ(pack["made_here"], true);
  const dino::DrawingLayout::Drawing drawing =
      dino::DrawingLayout::Parse(pack["layout"].dump(), "pack", 100);
  std::vector<int> cover(size_t(1000) * 800, 0);
  for (const auto& box : drawing.boxes) {
    const std::string name =
        "DESENHO_100_" + std::string(box.number < 10 ? "0" : "") + std::to_string(box.number);
    std::string text = pack["pictures"][name].get<std::string>();
    ASSERT_EQ(text.rfind(PicturePack::kPngData, 0), 0u);
    auto png = dino::Base64::Decode(text.substr(std::string(PicturePack::kPngData).size()));
    ASSERT_TRUE(png);
    const engine::Pixels piece = engine::PictureFile::Decode(*png);
    ASSERT_EQ(glm::vec2(piece.width, piece.height), box.size) << name;
    const int left = int(box.min.x), top = 800 - int(box.min.y + box.size.y);
    for (int y = 0; y < piece.height; ++y)
      for (int x = 0; x < piece.width; ++x)
        if (piece.At(x, y)[3] > 0) ++cover[size_t(top + y) * 1000 + size_t(left + x)];
  }
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 1000; ++x) {
      const bool inPicture = y >= 150 && y < 650;  // 1000 x 500, centred
      ASSERT_EQ(cover[size_t(y) * 1000 + size_t(x)], inPicture ? 1 : 0) << x << "," << y;
    }
}

// A made drawing's glow is its piece, solid, with the packaged glows' rim
// round it: their three steps of alpha (as their pictures rasterize: 182, 108
// and 46), never more beside the piece, so the mark is as soft as theirs.
TEST(PicturePack, AMadeGlowFadesInThePackagedGlowsSteps) {
  const engine::Pixels prepared = PicturePack::Prepare(
      engine::PictureFile::Decode(testing_support::ReadPicture("picture.webp")));
  PictureCut cut;
  const dino::Json pack = dino::Json::parse(PicturePack::Make(prepared, 100, 5, &cut));
  const int m = PicturePack::kGlowMargin;
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE("piece " + std::to_string(k));
    const std::string name = "GLOW_100_" + std::string(k < 9 ? "0" : "") + std::to_string(k + 1);
    const std::string text = pack["pictures"][name].get<std::string>();
    auto png = dino::Base64::Decode(text.substr(std::string(PicturePack::kPngData).size()));
    ASSERT_TRUE(png);
    const engine::Pixels glow = engine::PictureFile::Decode(*png);
    const PictureCut::Piece& p = cut.pieces[size_t(k)];
    int fringe = 0, onAStep = 0, above = 0;
    for (int y = 0; y < glow.height; ++y)
      for (int x = 0; x < glow.width; ++x) {
        const int u = x + p.min.x - m, v = y + p.min.y - m, a = glow.At(x, y)[3];
        const bool piece =
            u >= 0 && v >= 0 && u < cut.size.x && v < cut.size.y && cut.At(u, v) == k;
        if (piece) {
          ASSERT_EQ(a, 255) << x << "," << y;
          continue;
        }
        if (a == 0) continue;
        ++fringe;
        above += a > 183;
        onAStep += std::abs(a - 182) <= 2 || std::abs(a - 108) <= 2 || std::abs(a - 46) <= 2;
      }
    EXPECT_EQ(above, 0);
    EXPECT_GT(onAStep, fringe * 9 / 10) << "of " << fringe;
  }
}

TEST(PicturePack, PrepareTrimsAndPadsNarrowAndWidePicturesAndFitsTheCanvas) {
  struct Case {
    glm::ivec2 in, out;
    bool padded;                                    // paper white at the sides or above and below
  } cases[] = {{{4000, 3000}, {1000, 750}, false},  // a photo, scaled down
               {{300, 400}, {640, 800}, false},     // an upright 3:4 photo, trimmed
               {{300, 1200}, {640, 800}, true},     // a tall strip, trimmed, then padded
               {{3000, 500}, {1000, 500}, true},    // a wide strip, likewise
               {{200, 160}, {1000, 800}, false}};   // a small drawing, scaled up
  for (const Case& c : cases) {
    engine::Pixels in(c.in.x, c.in.y);
    for (size_t i = 0; i < in.rgba.size(); i += 4) in.rgba[i] = in.rgba[i + 3] = 255;  // red
    const engine::Pixels p = PicturePack::Prepare(in);
    EXPECT_EQ(glm::ivec2(p.width, p.height), c.out) << c.in.x << "x" << c.in.y;
    const uint8_t* corner = p.At(0, 0);
    EXPECT_EQ(corner[1] == 255, c.padded) << c.in.x << "x" << c.in.y;
  }
}

}  // namespace
