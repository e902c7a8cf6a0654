// A large photo made into a drawing on the real loop: the decoding, scaling
// and cutting run beside the frames, so the screen keeps moving (the notice
// says the picture is on its way) and the drawing arrives in the loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/platform/PictureFile.h"
#include "engine/tween/Tweens.h"
#include "game/PictureImport.h"
#include "game/PicturePacks.h"
#include "support/RealLoopGame.h"

namespace e2e {
namespace {

using testing_support::RealLoopGame;

TEST(RealLoop, FramesKeepComingWhileALargePhotoBecomesADrawing) {
  RealLoopGame game;
  ASSERT_TRUE(game.ReachStart());
  // A 12-megapixel photo's size, with detail so it does not compress away.
  engine::Pixels photo(4000, 3000);
  for (int y = 0; y < photo.height; ++y)
    for (int x = 0; x < photo.width; ++x) {
      uint8_t* p = photo.At(x, y);
      p[0] = uint8_t(x * 7 + y), p[1] = uint8_t(y * 5 ^ x), p[2] = uint8_t((x ^ y) * 3), p[3] = 255;
    }
  const std::vector<uint8_t> png = engine::PictureFile::EncodePng(photo);
  const auto file = std::filesystem::temp_directory_path() /
                    ("dino-large-photo-" + std::to_string(::getpid()) + ".png");
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

  auto* import = game.Find("PictureImport")->GetComponent<dino::PictureImport>();
  // Something moves all along, so the loop never rests: a long gap between
  // frames can then only be the main thread held up by the picture's work.
  float moving = 0;
  engine::Tweens::Float(
      *game.Find("PictureImport"), [&] { return moving; }, [&](float v) { moving = v; }, 1.f,
      600.f);
  const uint64_t framesBefore = game.runtime.FrameCount();
  const double started = game.Now();
  import->Import(file.string());
  EXPECT_TRUE(import->Busy());
  EXPECT_NE(import->LastNotice().find("on its way"), std::string::npos);
  double last = game.Now(), longest = 0;
  while (import->Busy() && game.Now() - started < 60) {
    game.runtime.Tick();
    longest = std::max(longest, game.Now() - last);
    last = game.Now();
  }
  const double seconds = game.Now() - started;
  engine::Tweens::KillAll();
  const uint64_t frames = game.runtime.FrameCount() - framesBefore;
  std::filesystem::remove(file);
  ASSERT_FALSE(import->Busy());
  EXPECT_EQ(import->LastIndex(), dino::PicturePacks::kFirstIndex) << import->LastNotice();
  EXPECT_NE(import->LastNotice().find("puzzle now"), std::string::npos);
  // Frames all along: many of them, none waiting for the whole of the work.
  EXPECT_GE(frames, 10u) << "over " << seconds << " s";
  EXPECT_LT(longest, std::max(0.25, seconds / 3)) << "of " << seconds << " s";
  EXPECT_TRUE(dino::PicturePacks::Has(dino::PicturePacks::kFirstIndex));
}

}  // namespace
}  // namespace e2e
