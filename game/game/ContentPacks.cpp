#include "game/ContentPacks.h"

#include <exception>
#include <filesystem>

#include "data/FileUtils.h"
#include "data/JsonDocument.h"
#include "engine/assets/Assets.h"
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

// "DESENHO_7_03" -> 7, "CONTORNO_7" -> 7, "THUMB_7" -> 7; 0 otherwise.
int IndexOfSprite(const std::string& name) {
  for (const char* prefix : {"DESENHO_", "CONTORNO_", "THUMB_"}) {
    const std::string p = prefix;
    if (name.rfind(p, 0) != 0) continue;
    int index = 0;
    for (size_t i = p.size(); i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]));
         ++i)
      index = index * 10 + (name[i] - '0');
    return index <= PackCheck::kLastIndex ? index : 0;
  }
  return 0;
}

}  // namespace

std::map<int, ContentPack>& ContentPacks::Installed() {
  static std::map<int, ContentPack> packs;
  return packs;
}

std::map<std::string, engine::SpriteHandle>& ContentPacks::Sprites() {
  static std::map<std::string, engine::SpriteHandle> sprites;
  return sprites;
}

void ContentPacks::Reload(const std::set<int>& packaged) {
  Installed().clear();
  Sprites().clear();
  JsonDocument<InstalledList> list(kDocumentName);
  bool dropped = false;
  std::set<int> taken = packaged;
  std::set<std::string> ids;
  for (const ContentPack& pack : list.data.packs) {
    try {
      PackCheck::CheckEntry(pack, taken, ids);
      PackCheck::CheckFiles(pack);
      Installed()[pack.index] = pack;
      taken.insert(pack.index);
      ids.insert(pack.id);
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("content: dropped a downloaded drawing: ") + e.what());
      try {
        DeleteFiles(pack);
      } catch (const std::exception&) {
        // a name that leaves the data folder was never written
      }
      dropped = true;
    }
  }
  if (dropped) Save();
}

void ContentPacks::Install(const ContentPack& pack) {
  Installed()[pack.index] = pack;
  Save();
}

const ContentPack* ContentPacks::Find(int index) {
  auto it = Installed().find(index);
  return it == Installed().end() ? nullptr : &it->second;
}

std::vector<int> ContentPacks::Indexes() {
  std::vector<int> out;
  for (const auto& [index, pack] : Installed()) out.push_back(index);
  return out;
}

void ContentPacks::DeleteFiles(const ContentPack& pack) {
  std::error_code ec;
  std::filesystem::remove_all(FileUtils::GetLocalFilePath(PackCheck::Folder(pack)), ec);
}

engine::SpriteHandle ContentPacks::Sprite(const std::string& name) {
  const ContentPack* pack = Find(IndexOfSprite(name));
  if (!pack) return nullptr;
  auto cached = Sprites().find(name);
  if (cached != Sprites().end()) return cached->second;
  engine::SpriteHandle sprite;
  try {
    sprite = engine::Assets::ReadSprite(
        FileUtils::GetLocalFilePath(PackCheck::Folder(*pack) + "/" + name + ".svg"), name);
  } catch (const std::exception& e) {
    engine::Log::Error("content: picture " + name + " not loaded: " + e.what());
  }
  Sprites()[name] = sprite;
  return sprite;
}

std::optional<std::string> ContentPacks::LayoutText(int index) {
  const ContentPack* pack = Find(index);
  if (!pack) return std::nullopt;
  Bytes bytes = FileUtils::OpenFile(PackCheck::Folder(*pack) + "/layout.json");
  return std::string(bytes.begin(), bytes.end());
}

void ContentPacks::Save() {
  InstalledList list;
  for (const auto& [index, pack] : Installed()) list.packs.push_back(pack);
  try {
    JsonDocument<InstalledList> document(kDocumentName);
    document.Save(list);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("content: list of downloaded drawings not saved: ") + e.what());
  }
}

}  // namespace dino
