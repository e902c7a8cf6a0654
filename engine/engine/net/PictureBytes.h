#pragma once
// Turns downloaded PNG or SVG bytes into a SpriteData: the bytes are kept for
// the renderer to decode, the natural size is read from the PNG header or the
// SVG root element's width, height or viewBox.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Renderer.h"

namespace engine {

class PictureBytes {
 public:
  // Larger pictures are refused rather than handed to the renderer.
  static constexpr int kMaxSide = 16384;

  // Throws std::runtime_error naming what is wrong with the bytes.
  static SpriteHandle Decode(std::vector<uint8_t> bytes, std::string name);
};

}  // namespace engine
