#pragma once
// The picture fixtures, and JPEG files made from them with an EXIF
// orientation, as a phone's camera writes them.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

#ifdef DINO_TEST_PICTURES_DIR
inline std::string PicturePath(const std::string& name) {
  return std::string(DINO_TEST_PICTURES_DIR) + "/" + name;
}

inline std::vector<uint8_t> ReadPicture(const std::string& name) {
  std::ifstream in(PicturePath(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#endif

// An APP1 "Exif" segment holding one IFD with the orientation tag, big- or
// little-endian, put right after the JPEG's start marker.
inline std::vector<uint8_t> WithOrientation(std::vector<uint8_t> jpeg, int orientation,
                                            bool littleEndian = false) {
  auto u16 = [&](std::vector<uint8_t>& v, unsigned x) {
    if (littleEndian) {
      v.push_back(x & 0xFF);
      v.push_back(x >> 8);
    } else {
      v.push_back(x >> 8);
      v.push_back(x & 0xFF);
    }
  };
  auto u32 = [&](std::vector<uint8_t>& v, unsigned x) {
    if (littleEndian) {
      u16(v, x & 0xFFFF);
      u16(v, x >> 16);
    } else {
      u16(v, x >> 16);
      u16(v, x & 0xFFFF);
    }
  };
  std::vector<uint8_t> tiff = {uint8_t(littleEndian ? 'I' : 'M'),
                               uint8_t(littleEndian ? 'I' : 'M')};
  u16(tiff, 42);
  u32(tiff, 8);  // IFD0 follows the header
  u16(tiff, 2);  // entries: a tag before the orientation, which must be skipped
  u16(tiff, 0x010F), u16(tiff, 2), u32(tiff, 4), u32(tiff, 0);
  u16(tiff, 0x0112), u16(tiff, 3), u32(tiff, 1), u16(tiff, unsigned(orientation)), u16(tiff, 0);
  u32(tiff, 0);  // no next IFD
  std::vector<uint8_t> app1 = {0xFF, 0xE1};
  const size_t length = 2 + 6 + tiff.size();
  app1.push_back(uint8_t(length >> 8));
  app1.push_back(uint8_t(length & 0xFF));
  for (char c : std::string("Exif\0\0", 6)) app1.push_back(uint8_t(c));
  app1.insert(app1.end(), tiff.begin(), tiff.end());
  jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
  return jpeg;
}

}  // namespace testing_support
