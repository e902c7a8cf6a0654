#pragma once
// The natural size of a PNG or SVG picture, read from its header without
// decoding it.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class ImageSize {
 public:
  static bool IsPng(const std::vector<uint8_t>& bytes);
  // Text starting with '<' (after a UTF-8 mark and blanks).
  static bool LooksLikeSvg(const std::vector<uint8_t>& bytes);
  // From the IHDR chunk. Throws std::runtime_error when it is missing.
  static glm::dvec2 Png(const std::vector<uint8_t>& bytes);
  // From the root <svg> element's width and height (px, pt, pc, in, cm, mm),
  // the missing one from the viewBox's aspect, else the viewBox. Throws
  // std::runtime_error saying what is missing.
  static glm::dvec2 Svg(std::string_view text);
};

}  // namespace engine
