/*
 * Keeps the made drawings in a map by index, matched by a saved list and two files for each
 * drawing: the pack's text and its source picture. A new drawing or a new cut goes through a job:
 * a Start call picks the index and id, the job runs its steps, and Finish looks at the map again
 * before Keep stores the result. Files are written first, then the list, and replaced files go
 * last. EnsureLoaded fills the map when it is needed, but Has, Seed, Sprite and LayoutText read it
 * as it stands, so it must have been loaded before them.
 */
#include "game/PicturePacks.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>

#include "data/FileUtils.h"
#include "data/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/net/Sha256.h"
#include "engine/platform/PictureFile.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/AtomicFile.h"
#include "game/ContentPack.h"
#include "game/PackCheck.h"
#include "game/PictureJob.h"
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

// oldDigest is not written, as Reload clears it before a drawing enters the map.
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

// One malformed entry throws for the whole list, whereas a pack that fails its check in Reload
// costs only its own drawing.
void from_json(const Json& j, MadeList& l) {
  if (!j.is_object() || !j.contains("packs") || !j["packs"].is_array())
    throw JsonError("pictures: no \"packs\" list");
  for (const Json& e : j["packs"]) {
    Made m;
    m.pack = e.get<ContentPack>();
    if (!e.contains("made") || e["made"] != "device")
      throw JsonError("pictures: pack '" + m.pack.id + "' is not marked as made here");
    // Negative, fractional and quoted seeds are refused here, before a conversion could change
    // their value.
    if (!e.contains("seed") || !e["seed"].is_number_unsigned())
      throw JsonError("pictures: pack '" + m.pack.id + "' has no seed");
    m.seed = e["seed"].get<uint64_t>();
    m.oldDigest = m.pack.sha256.empty() && e.contains("md5");
    l.packs.push_back(std::move(m));
  }
}

// The part the list saves (made) and the part that checking the pack file gives (content), which
// is never written from here.
struct Kept {
  Made made;
  PackCheck::Content content;
};

// The made drawings read, and the data folder they were read from (a list
// read for another folder is stale). One per runtime, so a new runtime (each
// test makes one) starts from the disk again; before any runtime (--import
// at start-up) one for the process.
struct Shelf {
  Shelf() = default;
  explicit Shelf(engine::Runtime&) {}
  std::map<int, Kept> packs;
  std::string loadedFrom;
};

Shelf& TheShelf() {
  if (engine::Runtime* runtime = engine::Runtime::Current()) return runtime->Service<Shelf>();
  static Shelf beforeAnyRuntime;
  return beforeAnyRuntime;
}

std::map<int, Kept>& Packs() { return TheShelf().packs; }
std::string& LoadedFrom() { return TheShelf().loadedFrom; }

// Reload notes the folder before it reads, so a list with dropped drawings is not read again at
// each call; a changed data folder is.
void EnsureLoaded() {
  if (LoadedFrom() != FileUtils::GetLocalFilePath("content")) PicturePacks::Reload();
}

// "picture-<index>-<cut>": each cut its own files, so a new cut replaces the
// old one only when the list names it.
std::string IdOf(int index, int cut) {
  return "picture-" + std::to_string(index) + "-" + std::to_string(cut);
}
// For index 100, "picture-100-3" passes while "picture-100-" and "picture-100-3b" do not. The
// digits-only ending is what CutOf relies on, and it keeps path separators out of a name that
// becomes a file path.
bool IdOfIndex(const std::string& id, int index) {
  const std::string prefix = "picture-" + std::to_string(index) + "-";
  return id.rfind(prefix, 0) == 0 && id.size() > prefix.size() &&
         id.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}
// Needs an id that passed IdOfIndex: "picture-100-3" gives 3, and std::stoi throws when no number
// follows the last dash.
int CutOf(const std::string& id) { return std::stoi(id.substr(id.rfind('-') + 1)); }
std::string SourcePath(const std::string& id) { return "content/" + id + ".png"; }

// Writes the whole map, so a change must be in the map before the call. A failure is thrown on,
// and Keep and Remove then undo their change.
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
  // A folder that cannot be opened gives an empty walk here. The map must be filled before this
  // runs: with an empty one every "picture-" file would count as a stray.
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("picture-", 0) != 0) continue;
    // Without the extension, a drawing's .json and .png both compare equal to its id.
    const std::string stem = e.path().stem().string();
    const bool listed = std::any_of(Packs().begin(), Packs().end(),
                                    [&](const auto& kv) { return kv.second.made.pack.id == stem; });
    if (!listed) fs::remove(e.path(), ec);
  }
}

}  // namespace

// Rebuilds the map entry by entry and saves the list again only when an entry was dropped or given
// a new digest. Strays are cleared last because the finished map tells which they are, so the
// files of a dropped drawing go too.
void PicturePacks::Reload() {
  Packs().clear();
  LoadedFrom() = FileUtils::GetLocalFilePath("content");
  JsonDocument<MadeList> list(kDocumentName);
  bool dropped = false, digested = false;
  std::set<std::string> ids;
  for (Made made : list.data.packs) {
    try {
      ContentPack& pack = made.pack;
      // Tested before any file is opened. Of two entries with one index, the first to pass its
      // check stays and the later one is dropped.
      if (pack.index < kFirstIndex || pack.index > kLastIndex || Packs().count(pack.index) ||
          !IdOfIndex(pack.id, pack.index))
        throw std::runtime_error(PackCheck::Name(pack) + ": not a made drawing's index and id");
      if (made.oldDigest) {
        // Made here and kept here: its content is still checked in full below.
        const std::string path = FileUtils::GetLocalFilePath(PackCheck::FilePath(pack));
        std::error_code ec;
        // symlink_status does not follow links, so a link in the file's place is refused instead
        // of read.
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
      // A failed save is only logged: the map is already right for this run, and the next load
      // does the same repair again.
      SaveList();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("pictures: list not saved: ") + e.what());
    }
  }
  ClearStrays();
  engine::AtomicFile::RemoveStaleTemporaries(FileUtils::GetLocalFilePath("content"));
}

int PicturePacks::ImportFile(const std::string& path) {
  std::unique_ptr<PictureJob> job = StartImport(path);
  job->Run();
  return Finish(*job);
}

// A new drawing starts at cut 0. A failure the job has recorded comes out of Finish.
int PicturePacks::Import(const std::vector<uint8_t>& bytes) {
  const int index = FreeIndex();
  std::unique_ptr<PictureJob> job = PictureJob::ForBytes(bytes, index, IdOf(index, 0));
  job->Run();
  return Finish(*job);
}

void PicturePacks::Recut(int index) {
  std::unique_ptr<PictureJob> job = StartRecut(index);
  job->Run();
  Finish(*job);
}

int PicturePacks::FreeIndex() {
  EnsureLoaded();
  // The lowest free index with no stars of an earlier drawing.
  ProgressStore progress;
  // Zero means none found, as indexes start at 100. If 100 is taken, 101 is free but has stars and
  // 102 is free without any, fallback becomes 101 and 102 is given; were 102 onwards all taken,
  // 101 would be.
  int index = 0, fallback = 0;
  for (int i = kFirstIndex; i <= kLastIndex && !index; ++i) {
    if (Packs().count(i)) continue;
    if (!fallback) fallback = i;
    if (progress.Finished(i) == 0) index = i;
  }
  if (!index) index = fallback;
  if (!index) throw engine::PictureError("there is no room for another picture; remove one first");
  return index;
}

std::unique_ptr<PictureJob> PicturePacks::StartImport(const std::string& path) {
  const int index = FreeIndex();
  return PictureJob::ForFile(path, index, IdOf(index, 0));
}

// From "picture-100-3" with seed 7 comes a job for "picture-100-4" with seed 8. The kept drawing
// is left untouched until Finish.
std::unique_ptr<PictureJob> PicturePacks::StartRecut(int index) {
  EnsureLoaded();
  auto it = Packs().find(index);
  if (it == Packs().end()) throw std::runtime_error("no made drawing " + std::to_string(index));
  const Made& made = it->second.made;
  return PictureJob::ForKept(SourcePath(made.pack.id), index, IdOf(index, CutOf(made.pack.id) + 1),
                             made.seed + 1);
}

// A recorded failure is thrown before the Done test, so the caller gets the job's own message. The
// map is looked at again because it may have changed since the job started.
int PicturePacks::Finish(PictureJob& job) {
  job.ThrowIfFailed();
  if (!job.Done()) throw std::logic_error("pictures: a job kept before its last step");
  EnsureLoaded();
  const int index = job.index_;
  // Meanwhile the drawing was removed, or its place taken: nothing to keep.
  if (job.recut_ && !Packs().count(index))
    throw std::runtime_error("drawing " + std::to_string(index) + " was removed meanwhile");
  if (!job.recut_ && Packs().count(index))
    throw engine::PictureError("another picture took its place; bring it again");
  Keep(job);
  return index;
}

// If writing a file throws, the map and the list are still as they were.
void PicturePacks::Keep(PictureJob& job) {
  const ContentPack& pack = job.pack_;
  const int index = job.index_;
  fs::create_directories(
      fs::path(FileUtils::GetLocalFilePath(PackCheck::FilePath(pack))).parent_path());
  FileUtils::SaveToFile(SourcePath(pack.id), Bytes(job.source_.begin(), job.source_.end()), false);
  FileUtils::SaveToFile(PackCheck::FilePath(pack), Bytes(job.text_.begin(), job.text_.end()),
                        false);
  // The content is moved out of the job, so a job can be kept only once.
  Kept kept{{pack, job.seed_}, std::move(job.content_)};
  // A copy, since the slot is overwritten next and the old drawing is needed both to undo that and
  // to find its files.
  const std::optional<Kept> before =
      Packs().count(index) ? std::optional<Kept>(Packs()[index]) : std::nullopt;
  Packs()[index] = std::move(kept);
  try {
    SaveList();
  } catch (...) {
    // The map goes back to what the saved list last held; the new files stay behind as strays for
    // the next Reload.
    if (before)
      Packs()[index] = *before;
    else
      Packs().erase(index);
    throw;
  }
  // Waits for the saved list: deleting earlier would, after a failed save, leave the old list
  // naming files that are gone.
  if (before) {
    FileUtils::DeleteFile(PackCheck::FilePath(before->made.pack));
    FileUtils::DeleteFile(SourcePath(before->made.pack.id));
  }
  engine::Log::Info("pictures: drawing " + std::to_string(index) + " made from a picture");
}

bool PicturePacks::Remove(int index) {
  EnsureLoaded();
  auto it = Packs().find(index);
  if (it == Packs().end()) return false;
  // Copied before the erase, which ends the iterator; the copy serves both the undo and the file
  // names below.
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

// In rising order, as the map is sorted by index.
std::vector<int> PicturePacks::Indexes() {
  EnsureLoaded();
  std::vector<int> out;
  for (const auto& [index, kept] : Packs()) out.push_back(index);
  return out;
}

bool PicturePacks::Has(int index) { return Packs().count(index) > 0; }

// Zero for a missing drawing, though a listed seed may be zero too; Has tells them apart.
uint64_t PicturePacks::Seed(int index) {
  auto it = Packs().find(index);
  return it == Packs().end() ? 0 : it->second.made.seed;
}

// Searches the drawings in index order, so the lowest index wins if two hold the same name.
engine::SpriteHandle PicturePacks::Sprite(const std::string& name) {
  for (const auto& [index, kept] : Packs()) {
    auto p = kept.content.pictures.find(name);
    if (p != kept.content.pictures.end()) return p->second;
  }
  return nullptr;
}

// The caller gets its own copy, which outlives a later Reload or Remove.
std::optional<std::string> PicturePacks::LayoutText(int index) {
  auto it = Packs().find(index);
  if (it == Packs().end()) return std::nullopt;
  return it->second.content.layout;
}

}  // namespace dino
