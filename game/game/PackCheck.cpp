/*
 * Decides whether a drawing pack may be used, first by its catalogue entry and then by its file,
 * and turns an accepted file into a layout text and sprites. CheckFile resolves the path,
 * CheckFileAt looks at the file and reads it, and CheckBytes runs CheckTrust before ReadTrusted,
 * so nothing is parsed or decoded until size, digest and, unless made here, signature agree.
 * Checks that fail here go through Fail, which throws with the pack's name, so a returned Content
 * has passed the whole path. No state is kept between calls.
 */
#include "game/PackCheck.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "data/Base64.h"
#include "data/FileUtils.h"
#include "engine/assets/SpriteMaker.h"
#include "engine/core/Log.h"
#include "engine/net/Sha256.h"
#include "engine/net/Signature.h"
#include "engine/settings/AtomicFile.h"
#include "game/ContentTrust.h"
#include "game/DrawingLayout.h"
#include "game/DrawingSprites.h"
#include "game/MainGameState.h"
#include "game/PicturePack.h"

namespace dino {

namespace {

constexpr size_t kMaxIdLength = 40;

// Callers rely on this not returning: after a failed test they go straight on to use the value, as
// ReadTrusted does with the decoded PNG.
[[noreturn]] void Fail(const ContentPack& pack, const std::string& what) {
  throw std::runtime_error(PackCheck::Name(pack) + ": " + what);
}

// The id becomes a file name in FilePath and IncomingPath; with neither '/' nor '.' allowed it
// cannot point to another folder.
bool PlainId(const std::string& id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    // The casts matter: islower and isdigit are undefined for a negative char, which a byte above
    // 127 can be.
    return std::islower(static_cast<unsigned char>(c)) ||
           std::isdigit(static_cast<unsigned char>(c)) || c == '-';
  });
}

// Lower case only, because CheckTrust compares the digest as text with what Sha256::Hex returns.
bool HexDigest(const std::string& sha256) {
  return sha256.size() == 64 && std::all_of(sha256.begin(), sha256.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
         });
}

// The text without trailing white space ends with the closing tag: a cut-off
// picture does not.
bool ClosedSvg(const std::string& text) {
  size_t end = text.find_last_not_of(" \t\r\n");
  // end + 1 is the trimmed length: "<svg></svg>" and a newline give end 10, so the six characters
  // from 5 on are compared. Testing the length first keeps the unsigned subtraction from wrapping
  // on a short text.
  return end != std::string::npos && end + 1 >= 6 && text.compare(end + 1 - 6, 6, "</svg>") == 0;
}

}  // namespace

// ReadTrusted uses this list both ways: a picture not on it is refused, and so is a pack that
// lacks one on it. A name added here is therefore demanded of every pack.
std::vector<std::string> PackCheck::ExpectedPictures(int index) {
  std::vector<std::string> names = {"THUMB_" + std::to_string(index),
                                    DrawingSprites::OutlineName(index)};
  for (int i = 0; i < MainGameState::kPieces; ++i) {
    names.push_back(DrawingSprites::PieceName(index, i));
    names.push_back(DrawingSprites::GlowName(index, i));
  }
  return names;
}

std::string PackCheck::FilePath(const ContentPack& pack) { return "content/" + pack.id + ".json"; }

std::string PackCheck::IncomingPath(const ContentPack& pack) {
  return std::string(kIncomingFolder) + "/" + pack.id + ".json";
}

std::string PackCheck::Name(const ContentPack& pack) {
  // The id may be the very thing that failed, so it is cut to the length a valid one can have.
  return "pack '" + engine::Log::Excerpt(pack.id, kMaxIdLength) + "'";
}

void PackCheck::CheckEntry(const ContentPack& pack, const std::set<int>& taken,
                           const std::set<std::string>& takenIds) {
  if (!PlainId(pack.id)) Fail(pack, "the id must be 1 to 40 of a-z, 0-9 and '-'");
  // Their files share the folder: a server's pack must not replace one.
  if (pack.id.rfind(kMadePrefix, 0) == 0)
    Fail(pack, std::string("ids starting with '") + kMadePrefix + "' are the drawings made here");
  if (takenIds.count(pack.id)) Fail(pack, "the id is taken");
  if (pack.index < kFirstIndex || pack.index > kLastIndex)
    Fail(pack, "drawing index " + std::to_string(pack.index) + " is not in " +
                   std::to_string(kFirstIndex) + ".." + std::to_string(kLastIndex));
  if (taken.count(pack.index))
    Fail(pack, "drawing index " + std::to_string(pack.index) + " is taken");
  if (pack.size <= 0 || pack.size > kMaxPackBytes)
    Fail(pack, "a size of " + std::to_string(pack.size) + " bytes");
  if (!HexDigest(pack.sha256)) Fail(pack, "no SHA-256 digest of 64 hex digits");
}

PackCheck::Origin PackCheck::Publisher() { return {ContentTrust::PublisherKey(), false}; }

PackCheck::Content PackCheck::CheckFile(const ContentPack& pack, const Origin& origin) {
  return CheckFileAt(pack, FileUtils::GetLocalFilePath(FilePath(pack)), origin);
}

PackCheck::Content PackCheck::CheckFileAt(const ContentPack& pack, const std::string& path,
                                          const Origin& origin) {
  std::error_code ec;
  // Not followed: a link could lead out of the data folder.
  const auto status = std::filesystem::symlink_status(path, ec);
  if (ec || !std::filesystem::exists(status)) Fail(pack, "the file is not there");
  // Folders and links both end here, since the status is that of the link itself.
  if (!std::filesystem::is_regular_file(status)) Fail(pack, "the file is not a plain file");
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) Fail(pack, "the file is not there");
  // Known before reading: a file of another size is not read at all.
  if (static_cast<int64_t>(size) != pack.size)
    Fail(pack, "the file has " + std::to_string(size) + " bytes, not " + std::to_string(pack.size));
  std::string bytes;
  try {
    // The size above was that of a moment ago; CheckTrust measures the bytes really read once
    // more.
    bytes = engine::AtomicFile::Read(path, static_cast<size_t>(kMaxPackBytes));
  } catch (const std::exception& e) {
    Fail(pack, e.what());
  }
  return CheckBytes(pack, bytes, origin);
}

PackCheck::Content PackCheck::CheckBytes(const ContentPack& pack, const std::string& bytes,
                                         const Origin& origin) {
  CheckTrust(pack, bytes, origin);
  return ReadTrusted(pack, bytes);
}

void PackCheck::CheckTrust(const ContentPack& pack, const std::string& bytes,
                           const Origin& origin) {
  if (static_cast<int64_t>(bytes.size()) != pack.size)
    Fail(pack, "the file has " + std::to_string(bytes.size()) + " bytes, not " +
                   std::to_string(pack.size));
  if (engine::Sha256::Hex(bytes) != pack.sha256)
    Fail(pack, "the file is damaged (its SHA-256 is not the listed one)");
  // A drawing made here has no publisher to sign it, but its size and digest have been compared by
  // now.
  if (origin.madeHere) return;
  const std::string fault = engine::Signature::Check(bytes, pack.signature, origin.publisherKey);
  // An empty answer means the signature holds; otherwise it is the reason, passed on as the
  // message.
  if (!fault.empty()) Fail(pack, fault);
}

PackCheck::Content PackCheck::ReadTrusted(const ContentPack& pack, const std::string& bytes) {
  Json root;
  try {
    root = JsonUtils::Parse<Json>(bytes);
  } catch (const std::exception& e) {
    Fail(pack, e.what());
  }
  // The order of the tests counts: the key is looked up only in an object that has it. Comparing
  // it with the entry's index keeps a pack from bringing another drawing's content under this one.
  if (!root.is_object() || !root.contains("index") || root["index"] != pack.index)
    Fail(pack, "the file is not of drawing " + std::to_string(pack.index));
  if (!root.contains("layout") || !root["layout"].is_object()) Fail(pack, "no layout");
  if (!root.contains("pictures") || !root["pictures"].is_object()) Fail(pack, "no pictures");

  Content content;
  // The layout is written back as text and Parse is run on that text for its checks alone; its
  // result is dropped.
  content.layout = root["layout"].dump();
  DrawingLayout::Parse(content.layout, FilePath(pack), pack.index);  // ten pieces, sane boxes
  const std::vector<std::string> expected = ExpectedPictures(pack.index);
  for (const auto& [name, svg] : root["pictures"].items()) {
    // The name is still unknown text here, so the message takes an excerpt. Past this test it is
    // one of the expected names and is used as it is.
    if (std::find(expected.begin(), expected.end(), name) == expected.end())
      Fail(pack, "picture '" + engine::Log::Excerpt(name) + "' is not one a drawing has");
    if (!svg.is_string()) Fail(pack, "picture '" + name + "' is not a text");
    const std::string& text = svg.get_ref<const std::string&>();
    // A picture is SVG text, or a PNG as a data address (a drawing made here).
    std::vector<uint8_t> bytes;
    // Searching back from position 0 can match only at the start, so this asks whether the text
    // begins with the prefix.
    if (text.rfind(PicturePack::kPngData, 0) == 0) {
      auto png = Base64::Decode(std::string_view(text).substr(std::strlen(PicturePack::kPngData)));
      if (!png) Fail(pack, "picture '" + name + "' is not base64");
      bytes = std::move(*png);
    } else {
      if (!ClosedSvg(text)) Fail(pack, "picture '" + name + "' is cut off");
      bytes.assign(text.begin(), text.end());
    }
    engine::SpriteHandle sprite;
    try {
      sprite = engine::SpriteMaker::Make(std::move(bytes), name, name);
    } catch (const std::exception& e) {
      Fail(pack, "picture '" + name + "': " + e.what());
    }
    // The null test comes first because the others read through the handle. Sides of 1 to 4096
    // pixels pass, both ends included.
    if (!sprite || sprite->width < 1 || sprite->height < 1 || sprite->width > kMaxPictureSide ||
        sprite->height > kMaxPictureSide)
      Fail(pack, "picture '" + name + "' has no sane size");
    content.pictures[name] = sprite;
  }
  // The loop above refused extra names; this one refuses gaps, so the pictures are exactly the
  // expected set.
  for (const std::string& name : expected)
    if (!content.pictures.count(name)) Fail(pack, "picture '" + name + "' is missing");
  return content;
}

}  // namespace dino
