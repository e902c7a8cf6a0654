#pragma once
// Pictures a person brings in: a PNG, JPEG or WebP file decoded to RGBA (as
// it is to be seen: a photo's EXIF orientation applied), and pixels encoded
// as PNG. The SDL platform decodes and encodes.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/platform/Pixels.h"

namespace engine {

// A file that is not a picture we can read; the text says why, for a person.
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PictureFile {
 public:
  // Beyond these a file is refused before decoding: 400 MB of pixels.
  static constexpr int kMaxDecodeSide = 30000;
  static constexpr int64_t kMaxDecodePixels = 100'000'000;

  // Throws PictureError: empty, not a PNG/JPEG/WebP, too large to decode, damaged.
  static Pixels Decode(const std::vector<uint8_t>& bytes);
  static std::vector<uint8_t> EncodePng(const Pixels& pixels);

  // Whether the platform has a picker of its own (the browser page's file
  // input, which offers the camera on phones); the desktop takes dropped files.
  static bool CanPick();
  // Opens it; the picked picture comes as a dropped file.
  static void Pick();
};

}  // namespace engine
