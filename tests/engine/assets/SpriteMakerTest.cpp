/*
 * Feeds in-memory PNG headers and SVG text to SpriteMaker::Make, then checks the sprite it returns
 * or the AssetError it throws. Both tests are tables with one input per row, looped under
 * SCOPED_TRACE so that a failure tells which row it came from. The PNG inputs end right after the
 * height field, so they can succeed only if the size is read from the header and no pixels are
 * decoded.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/SpriteMaker.h"

using engine::SpriteMaker;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Builds the first 24 bytes of a PNG: the 8-byte signature, the IHDR chunk's length (13) and tag,
// then the two sizes. The rest of the chunk is left out.
std::vector<uint8_t> Png(uint32_t width, uint32_t height) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                            0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (uint32_t v : {width, height}) {
    // PNG stores integers with the high byte first: 640 is 0x280 and becomes 0, 0, 2, 128.
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
  }
  return b;
}

TEST(SpriteMaker, ReadsTheNaturalSizeWithoutDecoding) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int width, height;
    bool svg;
  };
  // The SVG rows fix the unit and fallback rules. Points scale by 96/72, so 72pt gives 96, and
  // 25.4 becomes 25. A lone width of 100 with a 300 by 150 viewBox takes its height from the
  // ratio: 100 * 150 / 300 = 50.
  const std::vector<Case> cases = {
      {"png", Png(640, 480), 640, 480, false},
      {"svg width and height",
       Bytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80px"/>)"), 120, 80,
       true},
      {"svg after a prolog, single quotes",
       Bytes(
           "\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- <svgish> -->\n<svg\n  height='50' width='25.4'>"
           "<rect/></svg>"),
       25, 50, true},
      {"svg viewBox only", Bytes(R"(<svg viewBox="0 0 300 150"></svg>)"), 300, 150, true},
      {"svg width and viewBox", Bytes(R"(<svg width="100" viewBox="0,0,300,150"></svg>)"), 100, 50,
       true},
      {"svg percent falls back to viewBox",
       Bytes(R"(<svg width="100%" height="100%" viewBox="0 0 40 30"/>)"), 40, 30, true},
      {"svg in points", Bytes(R"(<svg width="72pt" height="36pt"/>)"), 96, 48, true},
      {"svg after a look-alike element",
       Bytes(R"(<svgx width="1" height="1"></svgx><svg stroke-width="3" viewBox="1 1 8 9">)"), 8, 9,
       true},
      {"png at the pixel limit", Png(4096, 4096), 4096, 4096, false},
      {"png at the side limit", Png(8192, 16), 8192, 16, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto sprite = SpriteMaker::Make(c.bytes, c.name, "x.png");
    EXPECT_EQ(sprite->width, c.width);
    EXPECT_EQ(sprite->height, c.height);
    EXPECT_EQ(sprite->isSvg, c.svg);
    EXPECT_EQ(sprite->pngOrSvgBytes, c.bytes);
    EXPECT_NE(sprite->id, 0u);
  }
  // One counter for every picture: the renderer caches textures by id.
  EXPECT_NE(SpriteMaker::Make(Png(1, 1), "a", "a")->id, SpriteMaker::Make(Png(1, 1), "b", "b")->id);
}

// Sizes beyond the limits would make the decoder allocate gigabytes (or crash).
TEST(SpriteMaker, RefusesWhatItCannotSizeOrWhatIsTooLargeNamingThePicture) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  const auto png = Png(1, 1);
  // A PNG side may reach 8192 and the area 4096 * 4096 = 16777216 pixels, as the accepting test
  // shows. 8193 x 1 breaks the first limit, while 4097 x 4096 = 16781312 breaks only the second.
  // 0xffffffff would turn into -1 if it were narrowed to int before the check.
  const std::vector<Case> cases = {
      {{}, "no bytes"},
      {Bytes("GIF89a......"), "neither PNG nor SVG"},
      {std::vector<uint8_t>(png.begin(), png.begin() + 12), "header"},
      {Png(0, 10), "PNG size 0 x 10 is outside the limits"},
      {Png(30000, 30000), "PNG size 30000 x 30000 is outside the limits"},
      {Png(8193, 1), "outside"},
      {Png(4097, 4096), "outside"},  // sides fit, pixel count does not
      {Png(0xffffffffu, 1), "outside"},
      {Bytes("<html><body>not found</body></html>"), "no <svg>"},
      {Bytes(R"(<svg width="10" height="10")"), "not closed"},
      {Bytes(R"(<svg width="50%"/>)"), "neither a width"},
      {Bytes(R"(<svg width="1e300" height="1"/>)"), "outside"},
      {Bytes(R"(<svg width="30000" height="30000"/>)"), "SVG size 30000 x 30000 is outside"},
      {Bytes(R"(<svg viewBox="0 0 100000 1"/>)"), "outside"},
      {Bytes(R"(<svg width="nan" height="inf" viewBox="0 0 0 10"/>)"), "neither a width"},
      // Each level ten times the last: 10^8 expansions from a few hundred bytes.
      {Bytes(R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY a "aaaaaaaaaa">
                <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>
                <svg width="10" height="10"><text>&b;</text></svg>)"),
       "declares XML entities"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    try {
      SpriteMaker::Make(c.bytes, "x", "huge.png");
      // Reached only if Make returns without throwing, which fails the row.
      ADD_FAILURE() << "made";
    } catch (const engine::AssetError& e) {
      // rfind with position 0 can match only at the start, so the message must begin with the
      // third argument of Make.
      EXPECT_EQ(std::string(e.what()).rfind("huge.png: ", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace
