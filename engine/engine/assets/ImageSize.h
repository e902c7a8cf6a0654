#pragma once
// The natural size of a PNG or SVG picture, read from its header without
// decoding it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class ImageSize {
 public:
  // From the IHDR chunk; nullopt when the bytes are not a PNG.
  static std::optional<glm::ivec2> Png(const std::vector<uint8_t>& bytes);
  // From width/height in pixels (a bare number or "px"), else the viewBox;
  // nullopt when neither gives a positive size.
  static std::optional<glm::ivec2> Svg(const std::string& text);
};

}  // namespace engine
