#include "game/PicturePacks.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>

#include "data/FileUtils.h"
#include "data/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/net/Sha256.h"
#include "engine/platform/PictureFile.h"
#include "engine/settings/AtomicFile.h"
#include "game/ContentPack.h"
#include "game/PackCheck.h"
#include "game/PicturePack.h"
#include "game/ProgressStore.h"

namespace dino {

namespace {

namespace fs = std::filesystem;

struct Made {
  ContentPack pack;
  uint64_t seed = 0;
  // Listed before digests were SHA-256 (with an "md5"): the file's own
  // digest is taken once and the list saved with it.
  bool oldDigest = false;
};

// {"packs": [{"id", "index", "updated_at", "size", "sha256", "made": "device", "seed"}]}
struct MadeList {
  std::vector<Made> packs;
};

void to_json(Json& j, const MadeList& l) {
  Json packs = Json::array();
  for (const Made& m : l.packs) {
    Json entry = m.pack;
    entry["made"] = "device";
    entry["seed"] = m.seed;
    packs.push_back(entry);
  }
  j = Json{{"packs", packs}};
}

void from_json(const Json& j, MadeList& l) {
  if (!j.is_object() || !j.contains("packs") || !j["packs"].is_array())
    throw JsonError("pictures: no \"packs\" list");
  for (const Json& e : j["packs"]) {
    Made m;
    m.pack = e.get<ContentPack>();
    if (!e.contains("made") || e["made"] != "device")
      throw JsonError("pictures: pack '" + m.pack.id + "' is not marked as made here");
    if (!e.contains("seed") || !e["seed"].is_number_unsigned())
      throw JsonError("pictures: pack '" + m.pack.id + "' has no seed");
    m.seed = e["seed"].get<uint64_t>();
    m.oldDigest = m.pack.sha256.empty() && e.contains("md5");
    l.packs.push_back(std::move(m));
  }
}

struct Kept {
  Made made;
  PackCheck::Content content;
};

std::map<int, Kept>& Packs() {
  static std::map<int, Kept> packs;
  return packs;
}

// The data folder the map was read from: a list read for another is stale.
std::string& LoadedFrom() {
  static std::string folder;
  return folder;
}

void EnsureLoaded() {
  if (LoadedFrom() != FileUtils::GetLocalFilePath("content")) PicturePacks::Reload();
}

// "picture-<index>-<cut>": each cut its own files, so a new cut replaces the
// old one only when the list names it.
std::string IdOf(int index, int cut) {
  return "picture-" + std::to_string(index) + "-" + std::to_string(cut);
}
bool IdOfIndex(const std::string& id, int index) {
  const std::string prefix = "picture-" + std::to_string(index) + "-";
  return id.rfind(prefix, 0) == 0 && id.size() > prefix.size() &&
         id.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}
int CutOf(const std::string& id) { return std::stoi(id.substr(id.rfind('-') + 1)); }
std::string SourcePath(const std::string& id) { return "content/" + id + ".png"; }

void SaveList() {
  MadeList list;
  for (const auto& [index, kept] : Packs()) list.packs.push_back(kept.made);
  JsonDocument<MadeList> document(PicturePacks::kDocumentName);
  document.Save(list);
}

// Files of made drawings no list names: left by a save cut short.
void ClearStrays() {
  std::error_code ec;
  const fs::path folder = FileUtils::GetLocalFilePath("content");
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("picture-", 0) != 0) continue;
    const std::string stem = e.path().stem().string();
    const bool listed = std::any_of(Packs().begin(), Packs().end(),
                                    [&](const auto& kv) { return kv.second.made.pack.id == stem; });
    if (!listed) fs::remove(e.path(), ec);
  }
}

uint64_t SeedOf(const std::vector<uint8_t>& bytes) {
  const std::string hex = engine::Sha256::Hex(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return std::stoull(hex.substr(0, 15), nullptr, 16);
}

engine::Pixels Decode(const std::vector<uint8_t>& bytes) {
  if (static_cast<int64_t>(bytes.size()) > PicturePacks::kMaxFileBytes)
    throw engine::PictureError("the file is too large (more than 64 MB)");
  engine::Pixels picture = engine::PictureFile::Decode(bytes);
  if (std::min(picture.width, picture.height) < PicturePacks::kMinSide)
    throw engine::PictureError("the picture is too small (" + std::to_string(picture.width) +
                               " x " + std::to_string(picture.height) + " pixels; at least " +
                               std::to_string(PicturePacks::kMinSide) + " a side)");
  return picture;
}

}  // namespace

void PicturePacks::Reload() {
  Packs().clear();
  LoadedFrom() = FileUtils::GetLocalFilePath("content");
  JsonDocument<MadeList> list(kDocumentName);
  bool dropped = false, digested = false;
  std::set<std::string> ids;
  for (Made made : list.data.packs) {
    try {
      ContentPack& pack = made.pack;
      if (pack.index < kFirstIndex || pack.index > kLastIndex || Packs().count(pack.index) ||
          !IdOfIndex(pack.id, pack.index))
        throw std::runtime_error(PackCheck::Name(pack) + ": not a made drawing's index and id");
      if (made.oldDigest) {
        // Made here and kept here: its content is still checked in full below.
        const std::string path = FileUtils::GetLocalFilePath(PackCheck::FilePath(pack));
        std::error_code ec;
        if (!fs::is_regular_file(fs::symlink_status(path, ec)))
          throw std::runtime_error(PackCheck::Name(pack) + ": the file is not there");
        pack.sha256 = engine::Sha256::Hex(engine::AtomicFile::Read(path, PackCheck::kMaxPackBytes));
        made.oldDigest = false;
        digested = true;
      }
      Packs()[pack.index] = {made, PackCheck::CheckFile(pack, PackCheck::MadeHere())};
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("pictures: dropped a made drawing: ") + e.what());
      dropped = true;
    }
  }
  if (dropped || digested) {
    try {
      SaveList();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("pictures: list not saved: ") + e.what());
    }
  }
  ClearStrays();
  engine::AtomicFile::RemoveStaleTemporaries(FileUtils::GetLocalFilePath("content"));
}

int PicturePacks::ImportFile(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) throw engine::PictureError("the file cannot be read: " + path);
  if (size > static_cast<uintmax_t>(kMaxFileBytes))
    throw engine::PictureError("the file is too large (more than 64 MB)");
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (!in && !in.eof()) throw engine::PictureError("the file cannot be read: " + path);
  return Import(bytes);
}

int PicturePacks::Import(const std::vector<uint8_t>& bytes) {
  EnsureLoaded();
  engine::Pixels picture = Decode(bytes);
  // The lowest free index with no stars of an earlier drawing.
  ProgressStore progress;
  int index = 0, fallback = 0;
  for (int i = kFirstIndex; i <= kLastIndex && !index; ++i) {
    if (Packs().count(i)) continue;
    if (!fallback) fallback = i;
    if (progress.Finished(i) == 0) index = i;
  }
  if (!index) index = fallback;
  if (!index) throw engine::PictureError("there is no room for another picture; remove one first");
  // Kept as seen, within the canvas: what every later cut starts from.
  const engine::Pixels prepared = PicturePack::Prepare(picture);
  Keep(index, IdOf(index, 0), SeedOf(bytes), engine::PictureFile::EncodePng(prepared));
  return index;
}

void PicturePacks::Keep(int index, const std::string& id, uint64_t seed,
                        const std::vector<uint8_t>& source) {
  const engine::Pixels prepared = engine::PictureFile::Decode(source);
  const std::string text = PicturePack::Make(prepared, index, seed);
  ContentPack pack;
  pack.id = id;
  pack.index = index;
  pack.updatedAt = ToLocalDateTime(std::chrono::system_clock::now());
  pack.size = static_cast<int64_t>(text.size());
  pack.sha256 = engine::Sha256::Hex(text);
  fs::create_directories(
      fs::path(FileUtils::GetLocalFilePath(PackCheck::FilePath(pack))).parent_path());
  FileUtils::SaveToFile(SourcePath(id), Bytes(source.begin(), source.end()), false);
  FileUtils::SaveToFile(PackCheck::FilePath(pack), Bytes(text.begin(), text.end()), false);
  Kept kept{{pack, seed}, PackCheck::CheckBytes(pack, text, PackCheck::MadeHere())};
  const std::optional<Kept> before =
      Packs().count(index) ? std::optional<Kept>(Packs()[index]) : std::nullopt;
  Packs()[index] = std::move(kept);
  try {
    SaveList();
  } catch (...) {
    if (before)
      Packs()[index] = *before;
    else
      Packs().erase(index);
    throw;
  }
  if (before) {
    FileUtils::DeleteFile(PackCheck::FilePath(before->made.pack));
    FileUtils::DeleteFile(SourcePath(before->made.pack.id));
  }
  engine::Log::Info("pictures: drawing " + std::to_string(index) + " made from a picture");
}

void PicturePacks::Recut(int index) {
  EnsureLoaded();
  auto it = Packs().find(index);
  if (it == Packs().end()) throw std::runtime_error("no made drawing " + std::to_string(index));
  const Made made = it->second.made;
  Bytes source = FileUtils::OpenFile(SourcePath(made.pack.id));
  Keep(index, IdOf(index, CutOf(made.pack.id) + 1), made.seed + 1,
       std::vector<uint8_t>(source.begin(), source.end()));
}

bool PicturePacks::Remove(int index) {
  EnsureLoaded();
  auto it = Packs().find(index);
  if (it == Packs().end()) return false;
  const Kept kept = it->second;
  Packs().erase(it);
  try {
    SaveList();
  } catch (...) {
    Packs()[index] = kept;
    throw;
  }
  FileUtils::DeleteFile(PackCheck::FilePath(kept.made.pack));
  FileUtils::DeleteFile(SourcePath(kept.made.pack.id));
  return true;
}

std::vector<int> PicturePacks::Indexes() {
  EnsureLoaded();
  std::vector<int> out;
  for (const auto& [index, kept] : Packs()) out.push_back(index);
  return out;
}

bool PicturePacks::Has(int index) { return Packs().count(index) > 0; }

uint64_t PicturePacks::Seed(int index) {
  auto it = Packs().find(index);
  return it == Packs().end() ? 0 : it->second.made.seed;
}

engine::SpriteHandle PicturePacks::Sprite(const std::string& name) {
  for (const auto& [index, kept] : Packs()) {
    auto p = kept.content.pictures.find(name);
    if (p != kept.content.pictures.end()) return p->second;
  }
  return nullptr;
}

std::optional<std::string> PicturePacks::LayoutText(int index) {
  auto it = Packs().find(index);
  if (it == Packs().end()) return std::nullopt;
  return it->second.content.layout;
}

}  // namespace dino
