#pragma once
// Judges a drawing pack before anything of it is used: its catalogue entry
// (a plain id, a free drawing index, exactly the files a drawing needs, sane
// sizes) before any download, and its downloaded files (each present, of the
// listed size and digest, pictures with a sane size, a layout of ten pieces)
// before it is installed. Failures throw std::runtime_error naming the pack
// and what is wrong.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/ContentPack.h"

namespace dino {

class PackCheck {
 public:
  static constexpr int kFirstIndex = 7;
  static constexpr int kLastIndex = 99;
  static constexpr int64_t kMaxFileBytes = 4 << 20;
  static constexpr int64_t kMaxPackBytes = 16 << 20;
  static constexpr int kMaxPictureSide = 4096;

  // "layout.json", "THUMB_<d>.svg", "CONTORNO_<d>.svg", "DESENHO_<d>_01.svg" .. "_10.svg".
  static std::vector<std::string> ExpectedFiles(int index);
  // "content/<id>", relative to the data folder.
  static std::string Folder(const ContentPack& pack);
  // `taken`, `takenIds`: drawing indexes and pack ids already in use.
  static void CheckEntry(const ContentPack& pack, const std::set<int>& taken,
                         const std::set<std::string>& takenIds);
  // The pack's files in its folder of the data folder.
  static void CheckFiles(const ContentPack& pack);
};

}  // namespace dino
