#include "game/ContentPacks.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <memory>

#include "data/FileUtils.h"
#include "data/JsonDocument.h"
#include "data/TaskController.h"
#include "engine/core/Log.h"
#include "game/ContentPack.h"
#include "game/PackCheck.h"

namespace dino {

namespace {

struct InstalledList {
  std::vector<ContentPack> packs;
};

void to_json(Json& j, const InstalledList& l) { j = Json{{"packs", l.packs}}; }
void from_json(const Json& j, InstalledList& l) {
  if (!j.is_object() || !j.contains("packs") || !j["packs"].is_array())
    throw JsonError("content: no \"packs\" list");
  l.packs = j["packs"].get<std::vector<ContentPack>>();
}

struct Installed {
  ContentPack pack;
  PackCheck::Content content;
};

std::map<int, Installed>& Packs() {
  static std::map<int, Installed> packs;
  return packs;
}

// "DESENHO_7_03" -> 7, "GLOW_7_03" -> 7, "CONTORNO_7" -> 7, "THUMB_7" -> 7; 0 otherwise.
int IndexOfSprite(const std::string& name) {
  for (const std::string prefix : {"DESENHO_", "GLOW_", "CONTORNO_", "THUMB_"}) {
    if (name.rfind(prefix, 0) != 0) continue;
    int index = 0;
    for (size_t i = prefix.size();
         i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) &&
         index <= PackCheck::kLastIndex;
         ++i)
      index = index * 10 + (name[i] - '0');
    return index;
  }
  return 0;
}

}  // namespace

struct ContentPacks::Listed {
  std::vector<ContentPack> packs;
  std::vector<std::string> paths;
  std::set<int> packaged;
  PackCheck::Origin publisher;
};

struct ContentPacks::Found {
  ContentPack pack;
  PackContent content;
  std::string fault;  // empty: content holds the checked pack
};

namespace {

// The data folder the packs in memory were checked from.
std::string& LoadedFrom() {
  static std::string folder;
  return folder;
}

// Raised by every reload: a background check that finds it changed is stale.
int& Generation() {
  static int generation = 0;
  return generation;
}

bool& Checking() {
  static bool checking = false;
  return checking;
}

// A listed pack's file; empty for a name that would leave the data folder
// (its entry is refused before the file is looked at).
std::string PathOf(const ContentPack& pack) {
  try {
    return FileUtils::GetLocalFilePath(PackCheck::FilePath(pack));
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

ContentPacks::Listed ContentPacks::BeginReload(const std::set<int>& packaged) {
  // Downloads a kill cut short or never checked: nothing of them is used.
  {
    std::error_code ec;
    const std::filesystem::path incoming = FileUtils::GetLocalFilePath(PackCheck::kIncomingFolder);
    if (std::filesystem::is_symlink(incoming, ec))
      std::filesystem::remove(incoming, ec);
    else
      std::filesystem::remove_all(incoming, ec);
  }
  JsonDocument<InstalledList> list(kDocumentName);
  Listed listed{list.data.packs, {}, packaged, PackCheck::Publisher()};
  for (const ContentPack& pack : listed.packs) listed.paths.push_back(PathOf(pack));
  return listed;
}

std::vector<ContentPacks::Found> ContentPacks::CheckAll(const Listed& listed) {
  std::vector<Found> found;
  std::set<int> taken = listed.packaged;
  std::set<std::string> ids;
  for (size_t i = 0; i < listed.packs.size(); ++i) {
    Found f{listed.packs[i], {}, {}};
    try {
      PackCheck::CheckEntry(f.pack, taken, ids);
      // Each pack's signature again, with the key the settings held.
      f.content = PackCheck::CheckFileAt(f.pack, listed.paths[i], listed.publisher);
      taken.insert(f.pack.index);
      ids.insert(f.pack.id);
    } catch (const std::exception& e) {
      f.fault = e.what();
    }
    found.push_back(std::move(f));
  }
  return found;
}

void ContentPacks::Apply(std::vector<Found> found) {
  Packs().clear();
  Checking() = false;
  int dropped = 0;
  constexpr int kLogged = 3;  // more are counted, not each logged
  for (Found& f : found) {
    if (f.fault.empty()) {
      Packs()[f.pack.index] = {f.pack, std::move(f.content)};
      continue;
    }
    if (++dropped <= kLogged)
      engine::Log::Warning("content: dropped a downloaded drawing: " + f.fault);
    // Never a file of a drawing made here, whatever the list claims.
    if (f.pack.id.rfind(PackCheck::kMadePrefix, 0) == 0) continue;
    try {
      DeleteFile(f.pack);
    } catch (const std::exception&) {
      // a name that leaves the data folder was never written
    }
  }
  if (dropped > kLogged)
    engine::Log::Warning("content: dropped " + std::to_string(dropped - kLogged) +
                         " more downloaded drawings (not each logged)");
  if (dropped > 0) Save();
}

void ContentPacks::Reload(const std::set<int>& packaged) {
  ++Generation();
  Packs().clear();
  LoadedFrom() = FileUtils::GetLocalFilePath("content");
  Apply(CheckAll(BeginReload(packaged)));
}

void ContentPacks::ReloadInBackground(const std::set<int>& packaged, std::function<void()> done) {
  const int generation = ++Generation();
  // What was checked from this folder stays in use until the check is back;
  // packs of another folder never.
  const std::string folder = FileUtils::GetLocalFilePath("content");
  if (LoadedFrom() != folder) Packs().clear();
  LoadedFrom() = folder;
  Checking() = true;
  auto listed = std::make_shared<Listed>(BeginReload(packaged));
  TaskController* tasks = TaskController::Instance();
  if (!tasks) {  // the run is ending: no worker to hand it to
    Apply(CheckAll(*listed));
    if (done) done();
    return;
  }
  std::shared_ptr<TaskController::Inbox> inbox = tasks->MainThreadInbox();
  tasks->RunOnBackground([inbox, generation, listed, done = std::move(done)] {
    auto found = std::make_shared<std::vector<Found>>(CheckAll(*listed));
    const bool posted = inbox->Post([generation, found, done] {
      if (generation != Generation()) return;  // a later reload is under way
      Apply(std::move(*found));
      if (done) done();
    });
    (void)posted;  // the run is ending: the next start checks again
  });
}

bool ContentPacks::Loading() { return Checking(); }

void ContentPacks::Install(const ContentPack& pack) {
  Install(pack,
          PackCheck::CheckFileAt(pack, FileUtils::GetLocalFilePath(PackCheck::IncomingPath(pack)),
                                 PackCheck::Publisher()));
}

void ContentPacks::Install(const ContentPack& pack, PackContent content) {
  std::filesystem::rename(FileUtils::GetLocalFilePath(PackCheck::IncomingPath(pack)),
                          FileUtils::GetLocalFilePath(PackCheck::FilePath(pack)));
  for (auto it = Packs().begin(); it != Packs().end();)
    it = it->second.pack.id == pack.id ? Packs().erase(it) : std::next(it);
  Packs()[pack.index] = {pack, std::move(content)};
  Save();
}

const ContentPack* ContentPacks::Find(int index) {
  auto it = Packs().find(index);
  return it == Packs().end() ? nullptr : &it->second.pack;
}

std::vector<int> ContentPacks::Indexes() {
  std::vector<int> out;
  for (const auto& [index, installed] : Packs()) out.push_back(index);
  return out;
}

void ContentPacks::DeleteFile(const ContentPack& pack) {
  FileUtils::DeleteFile(PackCheck::FilePath(pack));
}

void ContentPacks::DeleteIncoming(const ContentPack& pack) {
  try {
    FileUtils::DeleteFile(PackCheck::IncomingPath(pack));
  } catch (const std::exception&) {
    // a name that leaves the data folder was never written
  }
}

engine::SpriteHandle ContentPacks::Sprite(const std::string& name) {
  auto it = Packs().find(IndexOfSprite(name));
  if (it == Packs().end()) return nullptr;
  auto picture = it->second.content.pictures.find(name);
  return picture == it->second.content.pictures.end() ? nullptr : picture->second;
}

std::optional<std::string> ContentPacks::LayoutText(int index) {
  auto it = Packs().find(index);
  if (it == Packs().end()) return std::nullopt;
  return it->second.content.layout;
}

void ContentPacks::Save() {
  InstalledList list;
  for (const auto& [index, installed] : Packs()) list.packs.push_back(installed.pack);
  try {
    JsonDocument<InstalledList> document(kDocumentName);
    document.Save(list);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("content: list of downloaded drawings not saved: ") + e.what());
  }
}

}  // namespace dino
