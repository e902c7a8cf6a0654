/*
 * Locates the assets folder afresh on each call, from an environment override or the executable's
 * own path, and resolves files inside it. Filesystem errors count as not found.
 */
#include "engine/audio/LocalAssets.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::optional<fs::path> LocalAssets::Folder() {
  std::error_code ec;
  // DINO_ASSETS_DIR lets tools and tests point elsewhere.
  if (const char* env = std::getenv("DINO_ASSETS_DIR"); env && *env) {
    // An override that is no directory falls through to the search below.
    if (fs::is_directory(env, ec)) return fs::path(env);
  }
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  fs::path bin = exe.parent_path();
  // For /opt/g/bin/app: /opt/g/bin/assets, /opt/g/assets, then /opt/g/share/dino-puzzle/assets.
  for (const fs::path& candidate : {bin / "assets", bin.parent_path() / "assets",
                                    bin.parent_path() / "share" / "dino-puzzle" / "assets"}) {
    if (fs::is_directory(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<fs::path> LocalAssets::Find(const std::string& relative) {
  auto folder = Folder();
  if (!folder) return std::nullopt;
  std::error_code ec;
  fs::path p = *folder / relative;
  if (fs::is_regular_file(p, ec)) return p;
  return std::nullopt;
}

}  // namespace engine
