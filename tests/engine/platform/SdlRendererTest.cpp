/*
 * Draws small scenes through the SDL renderer on an offscreen 320x240 backend, saves them as PNG
 * files and compares pixels read back from those files. The fixture holds the backend, the log
 * capture and two sample pictures; a frame goes through Begin, its draws and End before Screenshot
 * is called. Draws and pixel probes share one coordinate system with y growing upwards, so a point
 * taken from a quad can be probed as it stands. Where pixels cannot tell, the renderer's counters
 * of text renders, sprite decodes and frames show what was reused, and the captured log shows what
 * was reported.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <limits>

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

// Corners run counter-clockwise from the lower left. The order also places the picture: its left
// edge starts at the first corner and its right edge at the second, so tests mirror or turn a
// picture by listing the corners differently.
Quad Box(float x0, float y0, float x1, float y1) {
  return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}

using testing_support::Rgb;
using Png = testing_support::PngProbe;

// A tolerance of 3 per channel absorbs rounding in blending: half white over red gives 127.5 in
// green, which may be stored as 127 or 128.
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
    // Each picture needs an id of its own, since decoded pictures are kept from frame to frame; a
    // copy made in a test gets a new one before it is drawn.
    png.id = 9001;
    svg.name = "cyan";
    svg.width = svg.height = 10;
    svg.isSvg = true;
    // sizeof counts the terminating nul of the array, so 1 is taken off to keep it out of the
    // SVG's bytes.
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
  void DrawScene(float svgSize = 50.f) { DrawScene(r, svgSize); }
  void DrawScene(SdlRenderer& r, float svgSize = 50.f) {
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

  // Declaration order matters: the log capture is up before the backend starts, the backend exists
  // before `r` is bound to its renderer, and destruction runs the other way round.
  LogCapture log;
  SdlBackend backend;
  SdlRenderer& r;
  SpriteData png, svg;
  // The process id in the name keeps test processes running side by side from overwriting each
  // other's picture.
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
  // Inside the square's bounding box, which reaches (260, 160), but beyond its slanted edge: the
  // distances from the centre, 32 + 32 = 64, exceed the 40 that the edge allows. Filling the whole
  // box would fail here.
  ExpectNear(img.at(252, 152), {0, 0, 255}, "outside the turned square's corner");
  ExpectNear(img.at(124, 180), {255, 0, 0}, "PNG left texel");
  ExpectNear(img.at(196, 180), {255, 255, 0}, "PNG right texel modulated white to yellow");
  ExpectNear(img.at(285, 35), {0, 255, 255}, "SVG sprite");
  // Glyph shapes depend on the font, so bright pixels are counted in the text box instead of
  // probing fixed points. Asking for red as well as blue leaves out the blue background.
  int lit = 0;
  for (int y = 170; y < 240; ++y)
    for (int x = 0; x < 110; ++x) lit += img.at(x, y).r > 200 && img.at(x, y).b > 200;
  EXPECT_GT(lit, 100) << "text pixels";
  EXPECT_TRUE(log.Lines().empty());
}

// A renderer made as the first frame ends (a window's GL one) draws that
// frame as one made at once does; without one the frame fails and the next
// asks again.
TEST_F(SdlRendererTest, ARendererMadeAsTheFirstFrameEndsDrawsThatFrameTheSame) {
  DrawScene();
  ASSERT_TRUE(r.Screenshot(shot));
  SDL_Window* window = SDL_CreateWindow("later", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr);
  SDL_Renderer* made = nullptr;
  int asked = 0;
  const std::string laterShot = shot + "-later.png";
  {
    SdlRenderer later(window, [&]() -> SDL_Renderer* {
      // The first request yields nothing and the second a renderer, so the three frames below
      // cover a failed frame, the frame that gets the renderer and one that already has it.
      if (++asked == 1) return nullptr;
      return made = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    });
    EXPECT_THROW(DrawScene(later), std::runtime_error);
    EXPECT_EQ(later.FramesDrawn(), 0u);
    DrawScene(later);
    DrawScene(later);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(later.FramesDrawn(), 2u);
    EXPECT_EQ(later.SpriteDecodes(), 2u) << "each picture decoded once";
    ASSERT_TRUE(later.Screenshot(laterShot));
  }
  // The block above has already ended `later`, which must not outlive the renderer and window it
  // draws with. The test destroys both itself, as it made them.
  SDL_DestroyRenderer(made);
  SDL_DestroyWindow(window);
  Png want(shot), got(laterShot);
  std::error_code ec;
  std::filesystem::remove(laterShot, ec);
  ASSERT_TRUE(want.ok() && got.ok());
  ASSERT_EQ(got.width(), want.width());
  ASSERT_EQ(got.height(), want.height());
  // No tolerance here: the frames must match exactly. Counting gives one figure on failure rather
  // than a message for each of up to 76800 pixels.
  int differ = 0;
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x) {
      const Rgb a = want.at(x, y), b = got.at(x, y);
      differ += a.r != b.r || a.g != b.g || a.b != b.b;
    }
  EXPECT_EQ(differ, 0);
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
  // The two ids differ only in the top bit, so a cache key that lost it, for example by narrowing
  // to 32 bits, would show one picture in both places.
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
  // At y 58 the sheared left edge has moved to x 220 + 10 * 48 / 50 = 229.6, so x 222 is outside
  // the shape though inside its bounding box.
  ExpectNear(img.at(222, 58), {0, 0, 0}, "outside the shear");
}

// NaN or huge corners would reach float-to-int casts here and inside SDL.
TEST_F(SdlRendererTest, NonFiniteOrFarOffGeometryDrawsNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  TextStyle style;
  r.Begin(Color::Black());
  // The quads cover not-a-number, infinity, finite but huge values and a shape that is no
  // rectangle, and each is tried as plain colour, PNG, SVG and text.
  for (const Quad& q :
       {Box(nan, 0, 100, 100), Box(0, 0, inf, 100), Box(-1e30f, -1e30f, 1e30f, 1e30f),
        Quad{{{0, 0}, {1e30f, 0}, {1e30f, 1e30f}, {-1e30f, 50}}}}) {
    r.DrawQuad(nullptr, q, Color::White());
    r.DrawQuad(&png, q, Color::White());
    r.DrawQuad(&svg, q, Color::White());
    r.DrawText("Hello", style, 1.f, q, Color::White());
  }
  for (float scale : {nan, inf, 1e30f})
    r.DrawText("Hello", style, scale, Box(0, 0, 320, 240), Color::White());
  r.End();
  ASSERT_TRUE(r.Screenshot(shot));
  Png img(shot);
  ASSERT_TRUE(img.ok());
  // White and both halves of the PNG have full red, so red alone reveals them. The cyan SVG has
  // none; the decode count below covers it.
  for (int y = 0; y < 240; y += 8)
    for (int x = 0; x < 320; x += 8) ASSERT_EQ(img.at(x, y).r, 0) << x << "," << y;
  // Zero means the input is turned away before text is rendered or a picture decoded, not merely
  // drawn out of sight.
  EXPECT_EQ(r.TextRenders(), 0u);
  EXPECT_EQ(r.SpriteDecodes(), 0u);
}

// The software renderer would make a temporary surface the size of each
// destination crossing the screen's edge: 45000 pixels a side is 8 GB.
TEST_F(SdlRendererTest, HugeQuadsAreClippedToTheScreenAndStillMapTheirPicture) {
  enum class Show { RedThenWhite, WhiteThenRed, Covered };  // at the left point, then the right
  struct Case {
    const char* name;
    Quad quad;
    const SpriteData* sprite;
    Show show;
    // Pictures centred on x 160 change from red to white there, and these defaults lie 60 pixels
    // to either side.
    int left = 100, right = 220;  // x of the points at y 120
  };
  const float k = 22500.f;  // half of 45000: 2812 pixels a texel
  // The upright picture partly off screen starts at x -100 with 20 pixels a texel, so red meets
  // white at x 60. The default x 100 would already be white, hence its own points: x 20 falls in
  // texel 6 and x 150 in texel 12. In the turned pictures the dividing line runs diagonally
  // through (160, 120), so the default points still see different halves.
  const Case cases[] = {
      {"upright picture", Box(160 - k, 120 - k, 160 + k, 120 + k), &png, Show::RedThenWhite},
      {"mirrored picture",
       Quad{{{160 + k, 120 - k}, {160 - k, 120 - k}, {160 - k, 120 + k}, {160 + k, 120 + k}}}, &png,
       Show::WhiteThenRed},
      {"turned picture", Quad{{{160, 120 - k}, {160 + k, 120}, {160, 120 + k}, {160 - k, 120}}},
       &png, Show::RedThenWhite},
      // 20 and 35 pixels a texel, cut by the screen's edges: texels stay where they were.
      {"picture partly off screen", Box(-100, 0, 220, 240), &png, Show::RedThenWhite, 20, 150},
      {"turned picture partly off screen", Quad{{{160, -280}, {560, 120}, {160, 520}, {-240, 120}}},
       &png, Show::RedThenWhite},
      {"SVG", Box(160 - k, 120 - k, 160 + k, 120 + k), &svg, Show::Covered},
      {"plain colour", Box(-k, -k, 250, k), nullptr, Show::Covered},
      {"sheared colour", Quad{{{-k, -k}, {250, -k}, {250 + 10, k}, {-k + 10, k}}}, nullptr,
       Show::Covered},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r.Begin(Color::Black());
    r.DrawQuad(c.sprite, c.quad, Color::White());
    r.End();
    ASSERT_TRUE(r.Screenshot(shot));
    Png img(shot);
    ASSERT_TRUE(img.ok());
    const Rgb left = img.at(c.left, 120), right = img.at(c.right, 120);
    switch (c.show) {
      case Show::RedThenWhite:
        ExpectNear(left, {255, 0, 0}, "red half");
        ExpectNear(right, {255, 255, 255}, "white half");
        break;
      case Show::WhiteThenRed:
        ExpectNear(left, {255, 255, 255}, "white half");
        ExpectNear(right, {255, 0, 0}, "red half");
        break;
      case Show::Covered:
        ExpectNear(left, c.sprite ? Rgb{0, 255, 255} : Rgb{255, 255, 255}, "left");
        ExpectNear(right, left, "right");
        break;
    }
  }
  // Past the largest raster, growing an SVG makes no new one.
  SpriteData big = svg;
  big.width = big.height = 1000;
  big.id = 9010;
  const uint64_t decodes = r.SpriteDecodes();
  for (float side : {8000.f, 45000.f, 60000.f, 1e6f}) {
    r.Begin(Color::Black());
    r.DrawQuad(&big, Box(0, 0, side, side), Color::White());
    r.End();
  }
  // The new id costs one decode at side 8000; that raster is already the largest, so the three
  // bigger sides are served by it.
  EXPECT_EQ(r.SpriteDecodes(), decodes + 1);
  EXPECT_TRUE(log.Lines().empty());
}

// Unbroken, such a text used to become one surface of 765 MB.
TEST_F(SdlRendererTest, LongTextsBreakInsideWordsAndStayWithinTheLimits) {
  TextStyle style;
  style.size = 20;
  const std::string word(200000, 'W');
  EXPECT_LE(r.MeasureText(word, style, 100.f).x, 100.f) << "broken between characters";
  const glm::vec2 one = r.MeasureText("W", style, 0.f);
  // The bound holds as long as fewer than 200 of the 200000 letters fit in a line, and 100 pixels
  // hold far fewer at this size.
  EXPECT_GT(r.MeasureText(word, style, 100.f).y, 1000 * one.y);
  for (bool wrap : {false, true}) {
    style.wrap = wrap;
    r.Begin(Color::Black());
    r.DrawText(word, style, 1.f, Box(0, 0, 320, 240), Color::White());
    r.End();
  }
  EXPECT_EQ(r.TextRenders(), 2u);
  int cut = 0;
  for (auto& l : log.Lines()) cut += l.text.find("too large to draw whole") != std::string::npos;
  EXPECT_EQ(cut, 2);
  // A font size past the largest is drawn scaled up, not rendered at that size.
  style.wrap = false;
  r.Begin(Color::Black());
  r.DrawText("W", style, 50000.f, Box(-1e6f, -1e6f, 1e6f, 1e6f), Color::White());
  r.End();
  ASSERT_TRUE(r.Screenshot(shot));
  Png img(shot);
  ASSERT_TRUE(img.ok());
  EXPECT_EQ(r.TextRenders(), 3u);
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
  // Same text, style and box as in the scene, but at scale 2, so the rendering made for scale 1
  // cannot serve.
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
  // Room for one word and 5 pixels more, not for two, so the text must break at the space into two
  // lines.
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
  // The copy keeps the name, so both pictures log the same words; the new id is what makes them
  // two.
  SpriteData brokenSvg = broken;
  brokenSvg.isSvg = true;
  brokenSvg.id = 9004;
  // Declares 30000 x 30000 pixels: the decoder would try to allocate 3.6 GB.
  SpriteData huge = broken;
  huge.name = "huge";
  huge.id = 9005;
  huge.pngOrSvgBytes = {0x89, 'P', 'N', 'G',  '\r', '\n', 0x1a, '\n', 0,    0, 0, 13, 'I', 'H', 'D',
                        'R',  0,   0,   0x75, 0x30, 0,    0,    0x75, 0x30, 8, 6, 0,  0,   0};
  TextStyle missing;
  missing.font = "NoSuchFont.ttf";
  // Drawing the same bad input in two frames shows that reports are not repeated: one a frame
  // would double the counts below.
  for (int i = 0; i < 2; ++i) {
    r.Begin(Color::Black());
    r.DrawQuad(&broken, Box(0, 0, 50, 50), Color::White());
    r.DrawQuad(&brokenSvg, Box(0, 0, 50, 50), Color::White());
    r.DrawQuad(&huge, Box(0, 0, 50, 50), Color::White());
    r.DrawText("Fallback", missing, 1.f, Box(0, 0, 200, 60), Color::White());
    r.End();
  }
  int spriteErrors = 0, fontErrors = 0, hugeErrors = 0;
  for (auto& l : log.Lines()) {
    spriteErrors += l.text.find("Sprite 'broken' cannot be decoded") != std::string::npos;
    hugeErrors +=
        l.text.find("Sprite 'huge' cannot be decoded: not a PNG within the size limits") !=
        std::string::npos;
    fontErrors += l.text.find("Font 'NoSuchFont.ttf' not found") != std::string::npos;
  }
  EXPECT_EQ(spriteErrors, 2);  // one for each picture, not one a frame
  EXPECT_EQ(hugeErrors, 1);
  EXPECT_EQ(fontErrors, 1);
  EXPECT_EQ(r.TextRenders(), 1u);  // drawn with the default font
  // Failure comes back as false and a log line naming the path, not as an exception.
  EXPECT_FALSE(r.Screenshot("/no/such/folder/shot.png"));
  EXPECT_TRUE(log.Contains("Screenshot /no/such/folder/shot.png failed"));
}
