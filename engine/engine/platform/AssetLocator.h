#pragma once
// The one place that knows where the packaged assets folder is, and finds
// files in it by name. The places, in order: an override (SetRoot:
// --assets-dir, tests, tools), $DINO_ASSETS_DIR, <base>/../assets (the build
// tree stages assets beside bin/), <base>/../share/dino-puzzle (an install
// puts the game in <prefix>/games/) and <base>/assets (assets preloaded in the
// executable's folder, as in the browser). <base> is the executable's folder
// as the platform backend reports it; the working directory never counts.
// All functions may be called from any thread.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AssetLocator {
 public:
  static constexpr const char* kEnvironment = "DINO_ASSETS_DIR";

  // The executable's folder; set by the platform backend. Searches again.
  static void SetBasePath(const std::filesystem::path& base);
  static std::filesystem::path BasePath();
  // Taken as given, even before it exists; empty searches again.
  static void SetRoot(const std::filesystem::path& root);
  // The assets folder; empty when none is found. A $DINO_ASSETS_DIR that is
  // no folder is skipped with a warning.
  static std::filesystem::path Root();
  // Changes whenever the folder may have changed: caches of what was read
  // from it are stale then.
  static uint64_t Version();

  // The searched candidates in order, for an environment value and a base.
  static std::vector<std::filesystem::path> Places(const std::string& environment,
                                                   const std::filesystem::path& base);

  // A file named `name` plus one of `extensions` (".svg"), searched in all
  // folders; "folder/name" looks in that folder only. Extensions are tried in
  // order; among folders the first path in sorted order wins. Names that
  // climb out of the folder find nothing. The folder is indexed on first use
  // and again after Reindex or a change of folder.
  static std::optional<std::filesystem::path> Find(const std::string& name,
                                                   const std::vector<std::string>& extensions);
  static void Reindex();
};

}  // namespace engine
