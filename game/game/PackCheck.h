#pragma once
// Judges a drawing pack before anything of it is used: its catalogue entry
// (a plain id, a free drawing index, a sane size, a digest) before the
// download, and the file (the listed size and SHA-256, the publisher's
// signature, then exactly the pictures a drawing has, each a whole picture
// of a sane size, a layout of ten pieces) before it is installed and at
// each start. Failures throw std::runtime_error naming the pack and what is
// wrong.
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

  // Who vouches for a pack's bytes: its publisher, whose signature must
  // check with `publisherKey`, or this device, for a drawing made here from
  // a picture. Only PicturePacks' own list (indexes 100..199, ids
  // "picture-...") is read as made here; every other pack needs a signature.
  struct Origin {
    std::string publisherKey;
    bool madeHere = false;
  };
  // The publisher's key as the settings hold it now (main thread).
  static Origin Publisher();
  static Origin MadeHere() { return {{}, true}; }
  // Ids a server may not use: those of drawings made here.
  static constexpr const char* kMadePrefix = "picture-";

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
  static Content CheckFile(const ContentPack& pack, const Origin& origin);
  // The pack's content in the file at `path` (any thread).
  static Content CheckFileAt(const ContentPack& pack, const std::string& path,
                             const Origin& origin);
  // The same for the file's bytes: CheckTrust, then ReadTrusted.
  static Content CheckBytes(const ContentPack& pack, const std::string& bytes,
                            const Origin& origin);
  // The listed size and SHA-256, and the signature unless made here; the
  // bytes are not parsed.
  static void CheckTrust(const ContentPack& pack, const std::string& bytes, const Origin& origin);
  // The content of bytes CheckTrust passed.
  static Content ReadTrusted(const ContentPack& pack, const std::string& bytes);
};

}  // namespace dino
