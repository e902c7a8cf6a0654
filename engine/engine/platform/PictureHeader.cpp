/*
 * Reads kind, size and orientation straight from the encoded bytes, without decoding a pixel.
 * KindOf picks the format by its signature; Size and Orientation then walk that format's blocks,
 * through JpegSegments or WebpChunks with a callback that returns true once it has its answer.
 * EXIF blocks from all three formats end in OrientationOfTiff. Each walk checks a block's stated
 * length against the buffer before using it, so a cut or damaged file yields no size, or
 * orientation 1.
 */
#include "engine/platform/PictureHeader.h"

#include <cstring>

namespace engine {

namespace {

// These readers check no bounds: the caller must have made sure that the bytes are there. Widening
// to uint32_t before the shift keeps the top byte out of a signed int's sign bit.
uint32_t Be16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }
uint32_t Be32(const uint8_t* p) { return (Be16(p) << 16) | Be16(p + 2); }
uint32_t Le16(const uint8_t* p) { return (uint32_t{p[1]} << 8) | p[0]; }
uint32_t Le32(const uint8_t* p) { return (Le16(p + 2) << 16) | Le16(p); }
uint32_t Le24(const uint8_t* p) { return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0]; }

bool Starts(const std::vector<uint8_t>& b, size_t at, const char* text) {
  const size_t n = std::strlen(text);
  return b.size() >= at + n && std::memcmp(b.data() + at, text, n) == 0;
}

bool IsSof(uint8_t marker) {
  // Start-of-frame markers, all kinds; C4 (huffman tables), C8 and CC are not.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Calls `segment(marker, data, length)` for each JPEG segment before the scan;
// stops when it returns true.
template <class F>
void JpegSegments(const std::vector<uint8_t>& b, F segment) {
  // Skips the two-byte start marker FF D8 that KindOf has matched.
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return;
    const uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // These markers stand alone: no length follows, so reading one would misplace the walk.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return;  // end, or the scan begins
    // The length counts its own two bytes but not the marker. With 17, the callback gets 15 bytes
    // and the next marker is 19 bytes on; below 2, the subtraction would wrap around.
    const size_t length = Be16(&b[at + 2]);
    if (length < 2 || at + 2 + length > b.size()) return;
    if (segment(marker, &b[at + 4], length - 2)) return;
    at += 2 + length;
  }
}

// RIFF chunks of a WebP file: `chunk(fourcc, data, size)`, stops on true.
template <class F>
void WebpChunks(const std::vector<uint8_t>& b, F chunk) {
  // Skips "RIFF", the file size and "WEBP", four bytes each.
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const uint32_t size = Le32(&b[at + 4]);
    // Compared by subtraction, which the loop condition keeps from going below zero; adding a huge
    // size to the position could overflow a 32-bit size_t.
    if (size > b.size() - at - 8) return;
    if (chunk(std::string(reinterpret_cast<const char*>(&b[at]), 4), &b[at + 8], size)) return;
    // Chunks are padded to an even length: size 5 moves on by 14.
    at += 8 + size + (size & 1);
  }
}

}  // namespace

PictureHeader::Kind PictureHeader::KindOf(const std::vector<uint8_t>& b) {
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() >= 8 && std::memcmp(b.data(), png, 8) == 0) return Kind::Png;
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return Kind::Jpeg;
  if (Starts(b, 0, "RIFF") && Starts(b, 8, "WEBP")) return Kind::Webp;
  return Kind::Unknown;
}

std::optional<glm::ivec2> PictureHeader::Size(const std::vector<uint8_t>& b) {
  std::optional<glm::ivec2> size;
  switch (KindOf(b)) {
    case Kind::Png:
      // IHDR is the first chunk: 8 bytes of signature, 4 of length and 4 of type put the width at
      // 16 and the height at 20. The mask keeps the values from turning negative as int.
      if (b.size() >= 24 && Starts(b, 12, "IHDR"))
        size = glm::ivec2(static_cast<int>(Be32(&b[16]) & 0x7FFFFFFF),
                          static_cast<int>(Be32(&b[20]) & 0x7FFFFFFF));
      break;
    case Kind::Jpeg:
      JpegSegments(b, [&](uint8_t marker, const uint8_t* d, size_t n) {
        if (!IsSof(marker) || n < 5) return false;
        // After one byte of precision the height comes before the width: 08 04 38 07 80 is 1920 x
        // 1080.
        size = glm::ivec2(static_cast<int>(Be16(d + 3)), static_cast<int>(Be16(d + 1)));
        return true;
      });
      break;
    case Kind::Webp:
      WebpChunks(b, [&](const std::string& id, const uint8_t* d, size_t n) {
        if (id == "VP8X" && n >= 10) {
          // The canvas sides are stored less one in 24 bits: 7F 07 00 is 1919, so 1920.
          size = glm::ivec2(static_cast<int>(Le24(d + 4) + 1), static_cast<int>(Le24(d + 7) + 1));
        } else if (id == "VP8 " && n >= 10 && d[3] == 0x9D && d[4] == 0x01 && d[5] == 0x2A) {
          // The low 14 bits are the side; the top two hold a scaling hint.
          size = glm::ivec2(static_cast<int>(Le16(d + 6) & 0x3FFF),
                            static_cast<int>(Le16(d + 8) & 0x3FFF));
        } else if (id == "VP8L" && n >= 5 && d[0] == 0x2F) {
          // Two 14-bit sides, each less one, are packed from the lowest bit: 0x4001 gives 2 x 2.
          const uint32_t bits = Le32(d + 1);
          size = glm::ivec2(static_cast<int>((bits & 0x3FFF) + 1),
                            static_cast<int>(((bits >> 14) & 0x3FFF) + 1));
        } else {
          return false;
        }
        return true;
      });
      break;
    case Kind::Unknown:
      break;
  }
  return size;
}

int PictureHeader::OrientationOfTiff(const uint8_t* d, size_t n) {
  if (n < 8) return 1;
  const bool little = d[0] == 'I' && d[1] == 'I';
  if (!little && !(d[0] == 'M' && d[1] == 'M')) return 1;
  auto u16 = [&](size_t at) { return little ? Le16(d + at) : Be16(d + at); };
  auto u32 = [&](size_t at) { return little ? Le32(d + at) : Be32(d + at); };
  if (u16(2) != 42) return 1;
  const size_t ifd = u32(4);
  // n is at least 8 here, so n - 2 cannot wrap, and the entry count fits in the block.
  if (ifd > n - 2) return 1;
  const size_t entries = u16(ifd);
  for (size_t k = 0; k < entries; ++k) {
    const size_t e = ifd + 2 + k * 12;
    if (e + 12 > n) return 1;
    if (u16(e) != 0x0112) continue;
    // In big-endian order 00 06 00 00 reads as 6 this way, but as 393216 through u32.
    const uint32_t value = u16(e + 8);  // a SHORT, left-justified in the value field
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

int PictureHeader::Orientation(const std::vector<uint8_t>& b) {
  int orientation = 1;
  switch (KindOf(b)) {
    case Kind::Jpeg:
      JpegSegments(b, [&](uint8_t marker, const uint8_t* d, size_t n) {
        // Other data can share this marker, so a segment without the Exif prefix is passed over
        // and the walk goes on.
        if (marker != 0xE1 || n < 6 || std::memcmp(d, "Exif\0\0", 6) != 0) return false;
        orientation = OrientationOfTiff(d + 6, n - 6);
        return true;
      });
      break;
    case Kind::Webp:
      WebpChunks(b, [&](const std::string& id, const uint8_t* d, size_t n) {
        if (id != "EXIF") return false;
        // The prefix is optional in WebP; the TIFF offsets count from behind it.
        const bool prefixed = n >= 6 && std::memcmp(d, "Exif\0\0", 6) == 0;
        orientation = prefixed ? OrientationOfTiff(d + 6, n - 6) : OrientationOfTiff(d, n);
        return true;
      });
      break;
    case Kind::Png: {
      size_t at = 8;
      while (at + 12 <= b.size()) {
        const uint32_t size = Be32(&b[at]);
        // The 12 bytes around the data are length, type and checksum.
        if (size > b.size() - at - 12) break;
        if (Starts(b, at + 4, "eXIf")) {
          orientation = OrientationOfTiff(&b[at + 8], size);
          break;
        }
        if (Starts(b, at + 4, "IDAT")) break;  // eXIf comes before the image data
        at += 12 + size;
      }
      break;
    }
    case Kind::Unknown:
      break;
  }
  return orientation;
}

}  // namespace engine
