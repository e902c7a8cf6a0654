/*
 * Works out where per-user data lives, creates the folder on request and clears leftover
 * temporaries from it. Path builds on Resolve and then Sweep, while Resolve alone leaves the disk
 * untouched. One mutex guards both the override and the set of swept folders; it is not recursive,
 * so each function releases it before the next one takes it.
 */
#include "engine/settings/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/settings/AtomicFile.h"
#include "engine/settings/FileError.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::mutex g_mutex;
fs::path g_override;

// An unset or empty variable counts as absent.
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? v : nullptr;
}

fs::path HomeFolder() {
  // A relative home would land in the working directory; ignore it.
  if (const char* home = Env("HOME"); home && fs::path(home).is_absolute()) return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  // The entry's strings point into buf, so the home is copied into a path before buf goes away.
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found &&
      found->pw_dir && fs::path(found->pw_dir).is_absolute())
    return found->pw_dir;
  return {};
}

}  // namespace

void DataFolder::SetOverride(const fs::path& path) {
  std::lock_guard lock(g_mutex);
  // Made absolute now, so a later change of working directory can't move the folder.
  g_override = path.empty() ? fs::path() : fs::absolute(path);
}

fs::path DataFolder::Resolve() {
  {
    std::lock_guard lock(g_mutex);
    if (!g_override.empty()) return g_override;
  }
  if (const char* dir = Env("DINO_DATA_DIR")) return fs::absolute(dir);
  const fs::path app = fs::path(kOrganisation) / kApplication;
  // The XDG rules say a relative value is invalid and must be ignored.
  if (const char* xdg = Env("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / app;
  fs::path home = HomeFolder();
  if (home.empty())
    throw std::runtime_error("no per-user data folder: HOME is not set and the user has no home");
  return home / ".local" / "share" / app;
}

fs::path DataFolder::Path() {
  fs::path dir = Resolve();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) throw FileError(dir, "cannot create the data folder", ec.value());
  if (!fs::is_directory(dir, ec)) throw FileError(dir, "the data folder is not a folder");
  Sweep(dir);
  return dir;
}

void DataFolder::Sweep(const fs::path& folder) {
  {
    static std::set<fs::path> swept;
    std::lock_guard lock(g_mutex);
    // Marked before the sweep runs, so a second caller returns at once, even while the first is
    // still sweeping outside the lock.
    if (!swept.insert(folder).second) return;
  }
  AtomicFile::RemoveStaleTemporaries(folder);
}

}  // namespace engine
