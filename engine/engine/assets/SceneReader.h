#pragma once
// Reads scene files (assets/scenes/*.json, format in SCENE_FORMAT.md) into
// the SceneSystem: Prepare parses and checks everything against the type
// registry on any thread; Build creates the objects in the scene being
// loaded, sets every field and resolves references last, so OnCreate sees
// wired fields once the SceneSystem activates the scene. A bad file throws
// AssetError naming the file, the object path and the field.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class Runtime;
class Scene;

class SceneReader {
 public:
  // A scene of 100k UI objects with four components each is about 52 MiB;
  // the limit leaves room for twice that and still refuses a runaway file.
  static constexpr size_t kMaxFileBytes = 128u << 20;
  static constexpr int kMaxDepth = 128;

  // Becomes the runtime's scene source and, when the assets folder has
  // scenes/build.json, sets the build list from it.
  static void Install(Runtime& runtime, const TypeRegistry& registry = TypeRegistry::Global());
  // {"scenes": ["Intro.json", "Main.json"]}: files by build index, relative
  // to the list's folder. Returns full paths; throws AssetError.
  static std::vector<std::string> ReadBuildList(const std::filesystem::path& file);

  // `path` relative to assets/scenes unless absolute.
  static std::unique_ptr<PreparedScene> Prepare(
      const std::string& path, const TypeRegistry& registry = TypeRegistry::Global());
  static std::unique_ptr<PreparedScene> PrepareText(
      const std::string& text, const std::string& label,
      const TypeRegistry& registry = TypeRegistry::Global());
  // Main thread; `prepared` must come from Prepare.
  static void Build(PreparedScene& prepared, Scene& scene);
};

}  // namespace engine
