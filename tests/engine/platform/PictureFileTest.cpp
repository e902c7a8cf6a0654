// Pictures brought in from outside: kind and size from the header, a photo's
// orientation, decoding as seen, refusals, and scaling down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/PictureFile.h"
#include "engine/platform/PictureHeader.h"
#include "engine/platform/Pixels.h"
#include "support/PictureFixtures.h"

namespace {

using engine::PictureFile;
using engine::PictureHeader;
using engine::Pixels;
using testing_support::ReadPicture;
using testing_support::WithOrientation;

// The wide margins allow for the colour shifts of JPEG compression.
bool Reddish(const uint8_t* p) { return p[0] > 180 && p[1] < 80 && p[2] < 80; }

TEST(PictureHeader, KindAndSizeOfEachFormat) {
  struct Case {
    const char* file;
    PictureHeader::Kind kind;
    glm::ivec2 size;
  } cases[] = {{"drawing.png", PictureHeader::Kind::Png, {640, 480}},
               {"photo.jpg", PictureHeader::Kind::Jpeg, {640, 480}},
               {"picture.webp", PictureHeader::Kind::Webp, {900, 450}}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = ReadPicture(c.file);
    EXPECT_EQ(PictureHeader::KindOf(bytes), c.kind) << c.file;
    ASSERT_TRUE(PictureHeader::Size(bytes)) << c.file;
    EXPECT_EQ(*PictureHeader::Size(bytes), c.size) << c.file;
    // Orientation 1 means shown as stored, and it is also the answer for a file that does not say.
    EXPECT_EQ(PictureHeader::Orientation(bytes), 1) << c.file;
    // Cut short before the size: no size, not a made-up one.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 11);
    EXPECT_FALSE(PictureHeader::Size(cut)) << c.file;
  }
}

TEST(PictureHeader, OrientationInEitherByteOrderAndOutOfRangeValues) {
  const std::vector<uint8_t> jpeg = ReadPicture("photo.jpg");
  // The orientation tag may be stored with either byte first, and both must read the same.
  for (bool little : {false, true}) {
    for (int o = 1; o <= 8; ++o)
      EXPECT_EQ(PictureHeader::Orientation(WithOrientation(jpeg, o, little)), o) << o << little;
    // Only 1 to 8 are defined. Values on either side, 9 and 0, are read as 1, so the photo is
    // shown as stored.
    EXPECT_EQ(PictureHeader::Orientation(WithOrientation(jpeg, 9, little)), 1);
    EXPECT_EQ(PictureHeader::Orientation(WithOrientation(jpeg, 0, little)), 1);
  }
  // The segment still lets the size be found behind it.
  EXPECT_EQ(*PictureHeader::Size(WithOrientation(jpeg, 6)), glm::ivec2(640, 480));
}

TEST(PictureFile, DecodesEachFormatAndTurnsAPhotoAsItsOrientationSays) {
  for (const char* file : {"drawing.png", "photo.jpg", "picture.webp"}) {
    const Pixels p = PictureFile::Decode(ReadPicture(file));
    EXPECT_EQ(glm::ivec2(p.width, p.height), *PictureHeader::Size(ReadPicture(file))) << file;
    // Four bytes a pixel with no padding between rows, so 640 x 480 gives 1228800 bytes.
    EXPECT_EQ(p.rgba.size(), size_t(p.width) * p.height * 4);
  }
  // photo.jpg has a red square at its stored top-left.
  const std::vector<uint8_t> jpeg = ReadPicture("photo.jpg");
  // The cases below follow this red corner around, so the test stops here if it is not found.
  ASSERT_TRUE(Reddish(PictureFile::Decode(jpeg).At(20, 20)));
  // The stored point (20, 20) of 640 x 480 moves with the picture. Orientation 3, a half turn,
  // gives (639 - 20, 479 - 20) = (619, 459). Orientation 6, a quarter turn clockwise, gives (479 -
  // 20, 20) = (459, 20), and 8, the other way, gives (20, 639 - 20) = (20, 619). Orientation 2
  // mirrors left to right: (619, 20). The quarter turns swap width and height.
  struct Case {
    int orientation;
    glm::ivec2 size;
    glm::ivec2 red;  // where the red corner is seen
  } cases[] = {{3, {640, 480}, {619, 459}},
               {6, {480, 640}, {459, 20}},
               {8, {480, 640}, {20, 619}},
               {2, {640, 480}, {619, 20}}};
  for (const Case& c : cases) {
    const Pixels p = PictureFile::Decode(WithOrientation(jpeg, c.orientation));
    EXPECT_EQ(glm::ivec2(p.width, p.height), c.size) << c.orientation;
    EXPECT_TRUE(Reddish(p.At(c.red.x, c.red.y))) << c.orientation;
    // The old place must have lost the red, or a picture that was never turned could go unnoticed.
    EXPECT_FALSE(Reddish(p.At(20, 20)) && c.orientation != 1) << c.orientation;
  }
}

TEST(PictureFile, RefusesWhatIsNotAWholePicture) {
  std::vector<uint8_t> png = ReadPicture("drawing.png");
  // Half the file keeps a good header but lacks the rest of the pixel data.
  std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  std::vector<uint8_t> bomb = png;  // claims 40000 x 40000 in its header
  // Width is bytes 16 to 19 and height 20 to 23, most significant first: 0x9C40 is 40000. Decoded
  // at four bytes a pixel that would take 6.4 GB.
  bomb[16] = 0, bomb[17] = 0, bomb[18] = 0x9C, bomb[19] = 0x40;
  bomb[20] = 0, bomb[21] = 0, bomb[22] = 0x9C, bomb[23] = 0x40;
  struct Case {
    std::vector<uint8_t> bytes;
    const char* says;
  } cases[] = {{{}, "empty"}, {text, "not a picture"}, {truncated, "damaged"}, {bomb, "too large"}};
  for (const Case& c : cases) {
    try {
      PictureFile::Decode(c.bytes);
      // Reached only when Decode() returned instead of throwing. An exception of another type is
      // not caught here and fails the test as well.
      ADD_FAILURE() << c.says;
    } catch (const engine::PictureError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(PictureFile, PngRoundTripKeepsThePixels) {
  Pixels p(3, 2);
  // The 24 bytes run from 0 to 230, alpha included, so partly transparent pixels must come back
  // without their colours changed by alpha.
  for (size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<uint8_t>(i * 10);
  const Pixels back = PictureFile::Decode(PictureFile::EncodePng(p));
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgba, p.rgba);
}

TEST(PixelOps, ScaleDownKeepsTheAspectAndAveragesWithinLimits) {
  Pixels p(400, 100);
  // Columns alternate between red 0 and 255, so averaging two gives about 128 while picking one
  // would give 0 or 255.
  for (int x = 0; x < 400; ++x)
    for (int y = 0; y < 100; ++y) p.At(x, y)[0] = x % 2 ? 255 : 0, p.At(x, y)[3] = 255;
  // The pixel limit is out of reach here, so the longest side decides: 400 becomes 200, and 100
  // follows to 50.
  const Pixels bySide = engine::PixelOps::ScaleDown(p, 200, 1 << 30);
  EXPECT_EQ(glm::ivec2(bySide.width, bySide.height), glm::ivec2(200, 50));
  EXPECT_NEAR(bySide.At(10, 10)[0], 128, 1);  // two columns averaged, not one picked
  // Now the side limit is out of reach and the count decides: 40000 pixels down to 10000 is a
  // quarter, so each side is halved.
  const Pixels byCount = engine::PixelOps::ScaleDown(p, 10000, 400 * 25);
  EXPECT_EQ(glm::ivec2(byCount.width, byCount.height), glm::ivec2(200, 50));
  // Exactly at both limits the picture is returned unchanged.
  EXPECT_EQ(engine::PixelOps::ScaleDown(p, 400, 40000).rgba, p.rgba);
}

}  // namespace
