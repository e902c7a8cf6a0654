#pragma once
// Makes a drawing pack from a picture: the picture fitted to a drawing's
// canvas, cut into ten pieces, and each piece's picture, glowing silhouette
// and box written as a downloaded pack has them (PNG pictures as data
// addresses), with the pack marked as made on this device.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Pixels.h"
#include "game/PictureCutter.h"

namespace dino {

class PicturePack {
 public:
  // The canvas of every drawing, in its units; a prepared picture has one
  // pixel a unit.
  static constexpr int kCanvasWidth = 1000;
  static constexpr int kCanvasHeight = 800;
  static constexpr int kGlowMargin = 24;
  // Pictures narrower or wider than these are trimmed (by at most
  // kMostTrimmed of their length: a phone's upright 3:4 photo loses a sliver
  // top and bottom, no white bars) and then padded with paper white: ten
  // pieces would not fit a fingertip each.
  static constexpr float kNarrowest = 0.8f;
  static constexpr float kWidest = 2.f;
  static constexpr float kMostTrimmed = 0.1f;
  // A small child's fingertip, and the smallest phone: a 4.7-inch screen of
  // 16:9, held sideways, on which the board takes 640 of the screen's 1080
  // reference rows for the canvas's 800 units.
  static constexpr float kFingertipMm = 6.f;
  static constexpr float kSmallestPhoneHeightMm = 58.5f;
  static constexpr float kBoardShare = 640.f / 1080.f;
  // Units of the canvas a fingertip covers on that phone.
  static float FingertipUnits();

  // Trimmed and padded to the aspects above, then sized to fit the canvas.
  static engine::Pixels Prepare(const engine::Pixels& picture);
  // The pack file's text for drawing `index`; `cut` receives the cut.
  static std::string Make(const engine::Pixels& prepared, int index, uint64_t seed,
                          PictureCut* cut = nullptr);

  // Make a step at a time, so that the work can be spread over frames:
  // Cut, then Piece for each piece, then Extras, then Text. `prepared`
  // outlives it.
  class Maker {
   public:
    Maker(const engine::Pixels& prepared, int index, uint64_t seed);
    void Cut();
    void Piece(int k);
    // The outline and the card.
    void Extras();
    std::string Text();
    PictureCut& TheCut() { return cut_; }

   private:
    const engine::Pixels& prepared_;
    int index_;
    uint64_t seed_;
    PictureCut cut_;
    glm::ivec2 offset_{0};
    std::vector<std::string> pictures_;  // piece, glow, piece, glow...
    std::string outline_, thumbnail_;
  };
  // "data:image/png;base64,": how a pack carries a PNG picture.
  static constexpr const char* kPngData = "data:image/png;base64,";
};

}  // namespace dino
