#pragma once
// Judges a drawing pack before anything of it is used: its catalogue entry
// (a plain id, a free drawing index, a sane size, a digest) before the
// download, and the downloaded file (the listed size and digest, exactly the
// pictures a drawing has, each a whole picture of a sane size, a layout of
// ten pieces) before it is installed. Failures throw std::runtime_error
// naming the pack and what is wrong.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Sprite.h"
#include "game/ContentPack.h"
#include "game/PackContent.h"

namespace dino {

class PackCheck {
 public:
  static constexpr int kFirstIndex = 7;
  static constexpr int kLastIndex = 99;
  static constexpr int64_t kMaxPackBytes = 16 << 20;
  static constexpr int kMaxPictureSide = 4096;

  using Content = PackContent;

  // "THUMB_<d>", "CONTORNO_<d>", "DESENHO_<d>_01" .. "_10".
  static std::vector<std::string> ExpectedPictures(int index);
  // "content/<id>.json", relative to the data folder.
  static std::string FilePath(const ContentPack& pack);
  // Where a pack lands while it downloads and until it is checked:
  // "content/incoming/<id>.json". The folder is emptied at each start.
  static constexpr const char* kIncomingFolder = "content/incoming";
  static std::string IncomingPath(const ContentPack& pack);
  // The pack's name for messages: a short, escaped excerpt of its id.
  static std::string Name(const ContentPack& pack);
  // `taken`, `takenIds`: drawing indexes and pack ids already in use.
  static void CheckEntry(const ContentPack& pack, const std::set<int>& taken,
                         const std::set<std::string>& takenIds);
  // The pack's file in the data folder.
  static Content CheckFile(const ContentPack& pack);
  // The pack's content in the file at `path` (any thread).
  static Content CheckFileAt(const ContentPack& pack, const std::string& path);
  // The same for the file's bytes.
  static Content CheckBytes(const ContentPack& pack, const std::string& bytes);
};

}  // namespace dino
