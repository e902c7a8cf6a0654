#include "game/PackCheck.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "data/FileUtils.h"
#include "engine/assets/Assets.h"
#include "engine/net/Md5.h"
#include "game/DrawingLayout.h"
#include "game/DrawingSprites.h"
#include "game/MainGameState.h"

namespace dino {

namespace {

constexpr size_t kMaxIdLength = 40;

[[noreturn]] void Fail(const ContentPack& pack, const std::string& what) {
  throw std::runtime_error("pack '" + pack.id + "': " + what);
}

bool PlainId(const std::string& id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return std::islower(static_cast<unsigned char>(c)) ||
           std::isdigit(static_cast<unsigned char>(c)) || c == '-';
  });
}

bool HexDigest(const std::string& md5) {
  return md5.size() == 32 && std::all_of(md5.begin(), md5.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
         });
}

// The text without trailing white space ends with the closing tag: a cut-off
// picture does not.
bool ClosedSvg(const std::string& text) {
  size_t end = text.find_last_not_of(" \t\r\n");
  return end != std::string::npos && end + 1 >= 6 && text.compare(end + 1 - 6, 6, "</svg>") == 0;
}

}  // namespace

std::vector<std::string> PackCheck::ExpectedFiles(int index) {
  std::vector<std::string> names = {"layout.json", "THUMB_" + std::to_string(index) + ".svg",
                                    DrawingSprites::OutlineName(index) + ".svg"};
  for (int i = 0; i < MainGameState::kPieces; ++i)
    names.push_back(DrawingSprites::PieceName(index, i) + ".svg");
  return names;
}

std::string PackCheck::Folder(const ContentPack& pack) { return "content/" + pack.id; }

void PackCheck::CheckEntry(const ContentPack& pack, const std::set<int>& taken,
                           const std::set<std::string>& takenIds) {
  if (!PlainId(pack.id))
    throw std::runtime_error("pack '" + pack.id + "': the id must be 1 to 40 of a-z, 0-9 and '-'");
  if (pack.index < kFirstIndex || pack.index > kLastIndex)
    Fail(pack, "drawing index " + std::to_string(pack.index) + " is not in " +
                   std::to_string(kFirstIndex) + ".." + std::to_string(kLastIndex));
  if (takenIds.count(pack.id)) Fail(pack, "the id is taken");
  if (taken.count(pack.index))
    Fail(pack, "drawing index " + std::to_string(pack.index) + " is taken");
  std::vector<std::string> expected = ExpectedFiles(pack.index), listed;
  int64_t total = 0;
  for (const ContentFile& f : pack.files) {
    if (std::find(expected.begin(), expected.end(), f.name) == expected.end())
      Fail(pack, "file '" + f.name + "' is not one a drawing has");
    if (std::find(listed.begin(), listed.end(), f.name) != listed.end())
      Fail(pack, "file '" + f.name + "' is listed twice");
    listed.push_back(f.name);
    if (f.size <= 0 || f.size > kMaxFileBytes)
      Fail(pack, "file '" + f.name + "' has a size of " + std::to_string(f.size) + " bytes");
    if (!HexDigest(f.md5)) Fail(pack, "file '" + f.name + "' has no digest of 32 hex digits");
    total += f.size;
  }
  for (const std::string& name : expected)
    if (std::find(listed.begin(), listed.end(), name) == listed.end())
      Fail(pack, "file '" + name + "' is missing from the list");
  if (total > kMaxPackBytes) Fail(pack, "the files take " + std::to_string(total) + " bytes");
}

void PackCheck::CheckFiles(const ContentPack& pack) {
  namespace fs = std::filesystem;
  for (const ContentFile& f : pack.files) {
    const std::string name = Folder(pack) + "/" + f.name;
    const fs::path path = FileUtils::GetLocalFilePath(name);
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) Fail(pack, "file '" + f.name + "' is not there");
    if (static_cast<int64_t>(size) != f.size)
      Fail(pack, "file '" + f.name + "' has " + std::to_string(size) + " bytes, not " +
                     std::to_string(f.size));
    Bytes bytes = FileUtils::OpenFile(name);
    std::string text(bytes.begin(), bytes.end());
    if (engine::Md5::Hex(text) != f.md5) Fail(pack, "file '" + f.name + "' is damaged (digest)");
    if (f.name == "layout.json") {
      DrawingLayout::Parse(text, name, pack.index);  // ten pieces, sane boxes
      continue;
    }
    if (!ClosedSvg(text)) Fail(pack, "picture '" + f.name + "' is cut off");
    engine::SpriteHandle sprite;
    try {
      sprite = engine::Assets::ReadSprite(path, f.name);
    } catch (const std::exception& e) {
      Fail(pack, e.what());
    }
    if (!sprite || sprite->width < 1 || sprite->height < 1 || sprite->width > kMaxPictureSide ||
        sprite->height > kMaxPictureSide)
      Fail(pack, "picture '" + f.name + "' has no sane size");
  }
}

}  // namespace dino
