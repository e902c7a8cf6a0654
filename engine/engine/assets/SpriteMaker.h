#pragma once
// Turns PNG or SVG bytes into a sprite, for packaged and downloaded pictures
// alike: the format and natural size from the header (nothing is decoded
// here), one size limit for every picture, and an id unique in the process.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/Sprite.h"

namespace engine {

class SpriteMaker {
 public:
  // Larger pictures are refused before any decoder sees them: a PNG decodes
  // to 4 bytes a pixel, so the pixel limit caps one picture at 64 MB.
  static constexpr int kMaxSide = 8192;
  static constexpr int64_t kMaxPixels = int64_t{4096} * 4096;

  // Whether a picture of `size` pixels (rounded) keeps the limits.
  static bool Fits(glm::dvec2 size);

  // `label` names the picture in errors (a file name, an address). Throws
  // AssetError "<label>: <what is wrong>".
  static SpriteHandle Make(std::vector<uint8_t> bytes, std::string name, const std::string& label);
};

}  // namespace engine
