#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "support/PngProbe.h"

using namespace engine;

namespace {

// 16x16 RGBA: left half red, right half white.
const std::vector<uint8_t> kRedWhitePng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0xf3, 0xff, 0x61, 0x00, 0x00, 0x00, 0x1b, 0x49, 0x44, 0x41, 0x54, 0x78,
    0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x2f, 0x26, 0x00, 0x18, 0x46, 0x0d, 0x18,
    0x35, 0x60, 0xd4, 0x80, 0xe1, 0x62, 0x00, 0x00, 0x56, 0x2e, 0xfd, 0x1f, 0x4d, 0x5e,
    0x6e, 0x77, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

const char kCyanSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
    "<rect width='10' height='10' fill='#00ffff'/></svg>";

Quad Box(float x0, float y0, float x1, float y1) {
  return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}

using testing_support::Rgb;
using Png = testing_support::PngProbe;

void ExpectNear(Rgb got, Rgb want, const char* where) {
  EXPECT_NEAR(got.r, want.r, 3) << where;
  EXPECT_NEAR(got.g, want.g, 3) << where;
  EXPECT_NEAR(got.b, want.b, 3) << where;
}

class SdlRendererTest : public ::testing::Test {
 protected:
  SdlRendererTest() : backend(Options()), r(backend.GetSdlRenderer()) {
    log.Clear();  // the audio driver's choice is not what these tests are about
    png.name = "redwhite";
    png.width = png.height = 16;
    png.pngOrSvgBytes = kRedWhitePng;
    png.id = 9001;
    svg.name = "cyan";
    svg.width = svg.height = 10;
    svg.isSvg = true;
    svg.pngOrSvgBytes.assign(kCyanSvg, kCyanSvg + sizeof(kCyanSvg) - 1);
    svg.id = 9002;
  }
  ~SdlRendererTest() override {
    std::error_code ec;
    std::filesystem::remove(shot, ec);
  }
  static SdlBackendOptions Options() {
    SdlBackendOptions o;
    o.offscreen = true;
    o.windowSize = {320, 240};
    return o;
  }
  void DrawScene(float svgSize = 50.f) {
    r.Begin(Color(0, 0, 1));
    r.DrawQuad(nullptr, Box(0, 0, 100, 100), Color(1, 0, 0));
    r.DrawQuad(nullptr, Box(0, 0, 40, 40), Color(1, 1, 1, 0.5f));
    // A square turned 45 degrees, in an over-bright green that must clamp.
    r.DrawQuad(nullptr, Quad{{{220, 80}, {260, 120}, {220, 160}, {180, 120}}}, Color(0, 2, 0));
    r.DrawQuad(&png, Box(120, 160, 200, 200), Color(1, 1, 0));
    r.DrawQuad(&svg, Box(260, 10, 260 + svgSize, 10 + svgSize), Color::White());
    TextStyle style;
    style.size = 40;
    style.align = TextAlign::MiddleLeft;
    r.DrawText("Hello", style, 1.f, Box(0, 170, 110, 240), Color::White());
    r.End();
  }

  LogCapture log;
  SdlBackend backend;
  SdlRenderer& r;
  SpriteData png, svg;
  std::string shot = (std::filesystem::temp_directory_path() /
                      ("dino-shot-" + std::to_string(::getpid()) + ".png"))
                         .string();
};

}  // namespace

TEST_F(SdlRendererTest, ScreenshotShowsQuadsSpritesAndText) {
  EXPECT_EQ(backend.ScreenSize(), glm::ivec2(320, 240));
  DrawScene();
  ASSERT_TRUE(r.Screenshot(shot));
  Png img(shot);
  ASSERT_TRUE(img.ok());
  ASSERT_EQ(img.width(), 320);
  ASSERT_EQ(img.height(), 240);
  ExpectNear(img.at(300, 200), {0, 0, 255}, "clear colour");
  ExpectNear(img.at(70, 70), {255, 0, 0}, "red quad, y up");
  ExpectNear(img.at(20, 20), {255, 128, 128}, "half-transparent white over red");
  ExpectNear(img.at(220, 120), {0, 255, 0}, "turned square, colour clamped");
  ExpectNear(img.at(252, 152), {0, 0, 255}, "outside the turned square's corner");
  ExpectNear(img.at(124, 180), {255, 0, 0}, "PNG left texel");
  ExpectNear(img.at(196, 180), {255, 255, 0}, "PNG right texel modulated white to yellow");
  ExpectNear(img.at(285, 35), {0, 255, 255}, "SVG sprite");
  int lit = 0;
  for (int y = 170; y < 240; ++y)
    for (int x = 0; x < 110; ++x) lit += img.at(x, y).r > 200 && img.at(x, y).b > 200;
  EXPECT_GT(lit, 100) << "text pixels";
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SdlRendererTest, ADownloadedPictureNeverGetsThePackagedOneOfTheSameNumber) {
  // Packaged pictures are numbered from 1, downloaded ones from the top bit.
  const char magenta[] =
      "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
      "<rect width='10' height='10' fill='#ff00ff'/></svg>";
  SpriteData downloaded = svg;
  downloaded.name = "magenta";
  downloaded.pngOrSvgBytes.assign(magenta, magenta + sizeof(magenta) - 1);
  svg.id = 5;
  downloaded.id = (uint64_t{1} << 63) | 5;
  r.Begin(Color::Black());
  r.DrawQuad(&svg, Box(10, 10, 60, 60), Color::White());
  r.DrawQuad(&downloaded, Box(100, 10, 150, 60), Color::White());
  r.End();
  ASSERT_TRUE(r.Screenshot(shot));
  Png img(shot);
  ASSERT_TRUE(img.ok());
  ExpectNear(img.at(35, 35), {0, 255, 255}, "packaged picture");
  ExpectNear(img.at(125, 35), {255, 0, 255}, "downloaded picture");
}

TEST_F(SdlRendererTest, MirroredTurnedAndShearedQuadsKeepTheirSides) {
  r.Begin(Color::Black());
  // Mirrored left to right: the white half on the left.
  r.DrawQuad(&png, Quad{{{100, 10}, {20, 10}, {20, 50}, {100, 50}}}, Color::White());
  // Turned a quarter counter-clockwise: the red half at the bottom.
  r.DrawQuad(&png, Quad{{{200, 100}, {200, 180}, {120, 180}, {120, 100}}}, Color::White());
  // Sheared: not a rectangle, drawn as triangles.
  r.DrawQuad(nullptr, Quad{{{220, 10}, {300, 10}, {310, 60}, {230, 60}}}, Color(0, 1, 0));
  r.End();
  ASSERT_TRUE(r.Screenshot(shot));
  Png img(shot);
  ASSERT_TRUE(img.ok());
  ExpectNear(img.at(24, 30), {255, 255, 255}, "mirrored: white now left");
  ExpectNear(img.at(96, 30), {255, 0, 0}, "mirrored: red now right");
  ExpectNear(img.at(160, 104), {255, 0, 0}, "turned: red at the bottom");
  ExpectNear(img.at(160, 176), {255, 255, 255}, "turned: white at the top");
  ExpectNear(img.at(265, 35), {0, 255, 0}, "sheared fill");
  ExpectNear(img.at(222, 58), {0, 0, 0}, "outside the shear");
}

TEST_F(SdlRendererTest, TextsAndSpritesAreMadeOnceWhileUnchanged) {
  for (int i = 0; i < 5; ++i) DrawScene();
  EXPECT_EQ(r.TextRenders(), 1u);
  EXPECT_EQ(r.SpriteDecodes(), 2u);
  EXPECT_EQ(r.FramesDrawn(), 5u);
  // A larger SVG is rasterised again at its new size, once; a slightly
  // different size in the same step reuses it.
  DrawScene(150.f);
  DrawScene(150.f);
  DrawScene(148.f);
  EXPECT_EQ(r.SpriteDecodes(), 3u);
  // A change of scale renders the text again.
  r.Begin(Color::Black());
  TextStyle style;
  style.size = 40;
  style.align = TextAlign::MiddleLeft;
  r.DrawText("Hello", style, 2.f, Box(0, 170, 110, 240), Color(1, 0, 0));
  r.End();
  EXPECT_EQ(r.TextRenders(), 2u);
}

TEST_F(SdlRendererTest, MeasuresTextWithAndWithoutWrapping) {
  TextStyle style;
  style.size = 32;
  glm::vec2 one = r.MeasureText("Hello", style, 0);
  glm::vec2 two = r.MeasureText("Hello Hello", style, 0);
  EXPECT_GT(one.x, 40.f);
  EXPECT_GT(one.y, 20.f);
  EXPECT_GT(two.x, 1.8f * one.x);
  EXPECT_EQ(two.y, one.y);
  glm::vec2 wrapped = r.MeasureText("Hello Hello", style, one.x + 5);
  EXPECT_LE(wrapped.x, one.x + 5);
  EXPECT_GT(wrapped.y, 1.8f * one.y);
  glm::vec2 lines = r.MeasureText("Hello\nHello", style, 0);
  EXPECT_NEAR(lines.y, wrapped.y, 1.f);
  style.size = 64;
  EXPECT_GT(r.MeasureText("Hello", style, 0).x, 1.8f * one.x);
}

TEST_F(SdlRendererTest, BadInputIsReportedOnceAndNeverCrashes) {
  SpriteData broken;
  broken.name = "broken";
  broken.pngOrSvgBytes = {1, 2, 3, 4};
  broken.id = 9003;
  SpriteData brokenSvg = broken;
  brokenSvg.isSvg = true;
  brokenSvg.id = 9004;
  TextStyle missing;
  missing.font = "NoSuchFont.ttf";
  for (int i = 0; i < 2; ++i) {
    r.Begin(Color::Black());
    r.DrawQuad(&broken, Box(0, 0, 50, 50), Color::White());
    r.DrawQuad(&brokenSvg, Box(0, 0, 50, 50), Color::White());
    r.DrawText("Fallback", missing, 1.f, Box(0, 0, 200, 60), Color::White());
    r.End();
  }
  int spriteErrors = 0, fontErrors = 0;
  for (auto& l : log.Lines()) {
    spriteErrors += l.text.find("Sprite 'broken' cannot be decoded") != std::string::npos;
    fontErrors += l.text.find("Font 'NoSuchFont.ttf' not found") != std::string::npos;
  }
  EXPECT_EQ(spriteErrors, 2);  // one for each picture, not one a frame
  EXPECT_EQ(fontErrors, 1);
  EXPECT_EQ(r.TextRenders(), 1u);  // drawn with the default font
  EXPECT_FALSE(r.Screenshot("/no/such/folder/shot.png"));
  EXPECT_TRUE(log.Contains("Screenshot /no/such/folder/shot.png failed"));
}
