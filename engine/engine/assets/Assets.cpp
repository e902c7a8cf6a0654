/*
 * Answers requests by name from two caches under one mutex, and reads the file on a miss. A data
 * asset is parsed, its type looked up and its fields checked before the object is created and
 * filled, with deferred stores run last. A sprite's bytes go to SpriteMaker. Both caches empty
 * when the locator's version changes, and a name that is not found is not remembered, so the next
 * request searches again.
 */
#include "engine/assets/Assets.h"

#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/assets/ApplyContext.h"
#include "engine/assets/CheckContext.h"
#include "engine/assets/FieldError.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/SpriteMaker.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/ValueType.h"
#include "engine/platform/AssetLocator.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct State {
  // Recursive, since a data asset's field may load another asset while the outer load holds the
  // lock.
  std::recursive_mutex mutex;
  uint64_t version = 0;  // of the assets folder the caches hold
  std::unordered_map<std::string, std::shared_ptr<const DataAsset>> assets;
  std::unordered_map<std::string, SpriteHandle> sprites;
  std::set<std::string> loading;  // data assets being read
};

// The caches, emptied when the assets folder changed. Call with the mutex held.
State& Fresh(State& s) {
  uint64_t now = AssetLocator::Version();
  if (now != s.version) {
    s.version = now;
    // Drops only the cache's share: assets already handed out live on through their shared_ptr.
    s.assets.clear();
    s.sprites.clear();
  }
  return s;
}

State& S() {
  static State s;
  return s;
}

}  // namespace

std::shared_ptr<const DataAsset> Assets::LoadAsset(const std::string& name) {
  return LoadAsset(name, TypeRegistry::Global());
}

std::shared_ptr<const DataAsset> Assets::LoadAsset(const std::string& name,
                                                   const TypeRegistry& registry) {
  State& s = S();
  // Held across the read: nested asset references load on this thread.
  std::lock_guard lock(s.mutex);
  Fresh(s);
  if (auto it = s.assets.find(name); it != s.assets.end()) return it->second;
  // Data asset names are flat: "a/b" gives null without a search, while sprite names may contain
  // folders.
  if (name.find('/') != std::string::npos) return nullptr;
  auto found = AssetLocator::Find("data/" + name, {".json"});
  if (!found) return nullptr;
  const fs::path& file = *found;
  // If A refers to B and B to A, the second insert of A fails here and throws instead of recursing
  // forever.
  if (!s.loading.insert(name).second)
    throw AssetError(name + ".json: refers back to itself through its data asset fields");
  std::shared_ptr<DataAsset> asset;
  try {
    asset = ReadDataAsset(file, name, registry);
  } catch (...) {
    // Without this, a later load of the same name would be reported as referring to itself.
    s.loading.erase(name);
    throw;
  }
  s.loading.erase(name);
  // Reached only after a complete read, so a failed asset is never cached and the next request
  // tries again.
  s.assets.emplace(name, asset);
  return asset;
}

std::shared_ptr<DataAsset> Assets::ReadDataAsset(const fs::path& file, const std::string& name,
                                                 const TypeRegistry& registry) {
  std::string label = file.filename().string();
  nlohmann::json j = JsonFile::Read(file, label, kMaxFileBytes);
  if (!j.is_object()) throw AssetError(label + ": expected a JSON object with a \"type\"");
  auto type = j.find("type");
  if (type == j.end() || !type->is_string())
    throw AssetError(label + ": \"type\" must name a data asset type");
  const TypeInfo* info = registry.Find(type->get<std::string>());
  if (!info || info->Kind() != TypeKind::DataAsset)
    throw AssetError(label + ": unknown data asset type \"" + type->get<std::string>() + "\"");
  if (!info->CanCreate())
    throw AssetError(label + ": data asset type \"" + info->Name() +
                     "\" cannot be created (abstract)");

  // Checks each field before anything is created, so a bad value in the last one still stops the
  // load before an asset exists.
  CheckContext check{registry, nullptr};
  for (auto& [key, value] : j.items()) {
    if (key == "type") continue;
    const FieldInfo* f = info->FindField(key);
    if (!f) throw AssetError(label + ": " + info->Name() + ": unknown field \"" + key + "\"");
    try {
      f->type->Check(value, check);
    } catch (const FieldError& e) {
      throw AssetError(ApplyContext::Message(label + ": ", key, e));
    }
  }

  std::unique_ptr<DataAsset> asset = info->MakeAsset();
  asset->typeName_ = info->Name();
  asset->assetName_ = name;
  ApplyContext apply{registry, nullptr, label + ": ", {}};
  for (auto& [key, value] : j.items()) {
    if (key == "type") continue;
    // Set before the store, because Defer copies the current field name for its later error
    // message.
    apply.field = key;
    try {
      // FindField cannot give null here: the checking pass has already thrown for unknown keys.
      info->FindField(key)->apply(static_cast<DataAsset*>(asset.get()), value, apply);
    } catch (const FieldError& e) {
      throw AssetError(ApplyContext::Message(apply.prefix, key, e));
    }
  }
  // Comes after the loop, so deferred stores find the directly stored fields in place.
  apply.RunDeferred();
  return std::shared_ptr<DataAsset>(std::move(asset));
}

SpriteHandle Assets::Sprite(const std::string& name) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  Fresh(s);
  if (auto it = s.sprites.find(name); it != s.sprites.end()) return it->second;
  auto file = AssetLocator::Find(name, {".svg", ".png"});
  if (!file) return nullptr;
  // "ui/Star" makes a sprite named "Star", but is cached under the full name, so equal file names
  // in two folders stay apart.
  SpriteHandle sprite = ReadSprite(*file, fs::path(name).filename().string());
  s.sprites.emplace(name, sprite);
  return sprite;
}

SpriteHandle Assets::ReadSprite(const fs::path& file, const std::string& name) {
  std::string label = file.filename().string();
  std::string text = JsonFile::ReadText(file, label, kMaxFileBytes);
  // The string is only a byte buffer here, so PNG data takes the same path as SVG text.
  return SpriteMaker::Make(std::vector<uint8_t>(text.begin(), text.end()), name, label);
}

void Assets::ThrowWrongType(const std::string& name, const DataAsset& asset,
                            std::type_index wanted) {
  throw AssetError(name + ".json: holds a " + asset.TypeName() + ", not a " +
                   TypeRegistry::Global().NameOf(wanted));
}

}  // namespace engine
