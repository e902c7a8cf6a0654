#pragma once
// The named loader of packaged assets: data assets (assets/data/<Name>.json)
// and sprites (assets/**/<name>.svg|png, made by SpriteMaker).
//
// Files are found through AssetLocator. Loaded assets are cached and shared
// read-only; all functions may be called from any thread.
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets/AssetError.h"
#include "engine/assets/DataAsset.h"
#include "engine/platform/Sprite.h"

namespace engine {

class TypeRegistry;

class Assets {
 public:
  static constexpr size_t kMaxFileBytes = 32u << 20;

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
