#pragma once
// The named loader of packaged assets: data assets (assets/data/<Name>.json),
// sprites (assets/**/<name>.svg|png) and any file by name.
//
// The assets folder is $DINO_ASSETS_DIR, else <executable dir>/../assets (the
// build stages assets there), else <executable dir>/../share/dino-puzzle/assets
// (the install prefix); never the working directory. Loaded assets are cached
// and shared read-only; all functions may be called from any thread.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/DataAsset.h"
#include "engine/platform/Renderer.h"

namespace engine {

class TypeRegistry;

class Assets {
 public:
  static constexpr size_t kMaxFileBytes = 32u << 20;

  // Empty when no assets folder is found.
  static std::filesystem::path Root();
  // Overrides the search (tests, tools); an empty path searches again.
  // Clears the caches.
  static void SetRoot(const std::filesystem::path& root);
  static void ClearCache();

  // Null when there is no such asset; AssetError when its file is malformed
  // or holds another type.
  template <class T>
  static std::shared_ptr<const T> Load(const std::string& name) {
    auto asset = LoadAsset(name);
    if (!asset) return nullptr;
    auto typed = std::dynamic_pointer_cast<const T>(asset);
    if (!typed) ThrowWrongType(name, *asset, typeid(T));
    return typed;
  }
  static std::shared_ptr<const DataAsset> LoadAsset(const std::string& name);
  static std::shared_ptr<const DataAsset> LoadAsset(const std::string& name,
                                                    const TypeRegistry& registry);
  // Null when there is no picture of that name; AssetError when it is damaged.
  static SpriteHandle Sprite(const std::string& name);

  // A file under the assets folder named `name` plus one of `extensions`
  // (".svg"), searched in all folders; "folder/name" looks in that folder
  // only. Extensions are tried in order; among folders the first path in
  // sorted order wins. The folder is indexed on first use; ClearCache or
  // SetRoot index it again.
  static std::optional<std::filesystem::path> FindFile(const std::string& name,
                                                       const std::vector<std::string>& extensions);

  // Uncached readers behind the above.
  static std::shared_ptr<DataAsset> ReadDataAsset(const std::filesystem::path& file,
                                                  const std::string& name,
                                                  const TypeRegistry& registry);
  static SpriteHandle ReadSprite(const std::filesystem::path& file, const std::string& name);

 private:
  [[noreturn]] static void ThrowWrongType(const std::string& name, const DataAsset& asset,
                                          std::type_index wanted);
};

}  // namespace engine
