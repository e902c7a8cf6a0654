#pragma once
// What a PNG, JPEG or WebP file says about itself before it is decoded: its
// kind, its size (so a picture too large to decode is refused before any
// memory is taken for it) and a photo's EXIF orientation.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class PictureHeader {
 public:
  enum class Kind { Unknown, Png, Jpeg, Webp };
  static Kind KindOf(const std::vector<uint8_t>& bytes);
  // Width and height; empty when the header is not there or cut short.
  static std::optional<glm::ivec2> Size(const std::vector<uint8_t>& bytes);
  // The EXIF orientation, 1..8 (1: as stored); 1 when there is none.
  static int Orientation(const std::vector<uint8_t>& bytes);
  // The orientation tag of an EXIF (TIFF) block; 1 when there is none.
  static int OrientationOfTiff(const uint8_t* data, size_t size);
};

}  // namespace engine
