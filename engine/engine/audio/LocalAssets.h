#pragma once
// Finds packaged asset files next to the executable or in the install prefix,
// never through the working directory. A stop-gap until the asset loader's
// own lookup is in; engine-internal.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class LocalAssets {
 public:
  // The packaged assets folder, if one is found.
  static std::optional<std::filesystem::path> Folder();
  // `relative` inside the assets folder when that file exists.
  static std::optional<std::filesystem::path> Find(const std::string& relative);
};

}  // namespace engine
