/*
 * Picks the data folder from environment variables in a fixed order of preference, and creates it
 * on request.
 */
#include "data/DataFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace dino {

namespace {
// A variable set to nothing counts as unset, so an empty XDG_DATA_HOME falls through to HOME
// instead of giving a relative path.
const char* NonEmptyEnv(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? v : nullptr;
}
}  // namespace

std::filesystem::path DataFolder::Path() {
  if (const char* dir = NonEmptyEnv("DINO_DATA_DIR")) return dir;
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "dino" / "dino-puzzle";
  if (const char* home = NonEmptyEnv("HOME"))
    return std::filesystem::path(home) / ".local" / "share" / "dino" / "dino-puzzle";
  throw std::runtime_error("No persistent data folder: set DINO_DATA_DIR or HOME");
}

std::filesystem::path DataFolder::Ensure() {
  std::filesystem::path dir = Path();
  std::error_code ec;
  // A folder that already exists is no error here, so Ensure can be called repeatedly.
  std::filesystem::create_directories(dir, ec);
  if (ec) throw std::filesystem::filesystem_error("Can't create the data folder", dir, ec);
  return dir;
}

}  // namespace dino
