/*
 * Finds the assets folder once and answers name lookups from a cached index of it. The public
 * functions share one State and lock its mutex; the helpers that take a State rely on that lock
 * and must not take it again. Find gets the folder from RootLocked, which runs Search on first
 * need, and Index then walks it once. SetBasePath and SetRoot drop both caches and raise the
 * version, while Reindex drops only the index.
 */
#include "engine/platform/AssetLocator.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct State {
  std::mutex mutex;
  fs::path base;
  std::optional<fs::path> override;
  bool rootKnown = false;
  fs::path root;
  uint64_t version = 1;
  bool indexed = false;
  std::map<std::string, std::vector<fs::path>> byStem;  // paths sorted
};

State& S() {
  static State s;
  return s;
}

// Call with the mutex held.
void Changed(State& s) {
  // The index holds full paths under the old root, so both caches must go together.
  s.rootKnown = false;
  s.indexed = false;
  s.byStem.clear();
  ++s.version;
}

fs::path Search(const fs::path& base) {
  const char* env = std::getenv(AssetLocator::kEnvironment);
  const std::string environment = env ? env : "";
  std::error_code ec;
  for (const fs::path& place : AssetLocator::Places(environment, base)) {
    // The first existing folder wins; the canonical form removes the ".." that Places puts in.
    if (fs::is_directory(place, ec)) return fs::weakly_canonical(place, ec);
    if (!environment.empty() && place == fs::path(environment))
      Log::Warning(std::string(AssetLocator::kEnvironment) + "=" + environment +
                   " is not a folder; ignored");
  }
  return {};
}

const fs::path& RootLocked(State& s) {
  if (s.override) return *s.override;
  if (!s.rootKnown) {
    s.root = Search(s.base);
    // Set even when nothing was found, so an empty root is remembered until Changed rather than
    // searched for again.
    s.rootKnown = true;
  }
  return s.root;
}

// A name may not climb out of the assets folder.
bool SafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  // Compares whole path parts: "a/../b" is refused, "a..b" passes.
  for (const auto& part : fs::path(name))
    if (part == "..") return false;
  return true;
}

void Index(State& s, const fs::path& root) {
  if (s.indexed) return;
  // Set before the walk, so a root that does not exist yet counts as indexed and empty until
  // Reindex or Changed. An error that ends the walk keeps the files found up to then.
  s.indexed = true;
  s.byStem.clear();
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(
           root, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) s.byStem[it->path().stem().string()].push_back(it->path());
  }
  for (auto& [stem, paths] : s.byStem) std::sort(paths.begin(), paths.end());
}

}  // namespace

std::vector<fs::path> AssetLocator::Places(const std::string& environment, const fs::path& base) {
  std::vector<fs::path> places;
  if (!environment.empty()) places.emplace_back(environment);
  // With an empty base these would be relative paths and depend on the working directory.
  if (!base.empty()) {
    places.push_back(base / ".." / "assets");
    places.push_back(base / ".." / "share" / "dino-puzzle");
    places.push_back(base / "assets");
  }
  return places;
}

void AssetLocator::SetBasePath(const fs::path& base) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.base = base;
  Changed(s);
}

fs::path AssetLocator::BasePath() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.base;
}

void AssetLocator::SetRoot(const fs::path& root) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (root.empty())
    s.override.reset();
  else
    s.override = root;
  Changed(s);
}

fs::path AssetLocator::Root() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return RootLocked(s);
}

uint64_t AssetLocator::Version() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.version;
}

void AssetLocator::Reindex() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.indexed = false;
  s.byStem.clear();
}

std::optional<fs::path> AssetLocator::Find(const std::string& name,
                                           const std::vector<std::string>& extensions) {
  if (!SafeName(name)) return std::nullopt;
  State& s = S();
  std::lock_guard lock(s.mutex);
  const fs::path root = RootLocked(s);
  if (root.empty()) return std::nullopt;
  std::error_code ec;
  // A name with a folder is looked up on disk, so it also finds files added since the last Index.
  if (name.find('/') != std::string::npos) {
    for (auto& ext : extensions) {
      fs::path p = root / (name + ext);
      if (fs::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
  }
  Index(s, root);
  auto it = s.byStem.find(name);
  if (it == s.byStem.end()) return std::nullopt;
  // Extension order outranks folder order: with {".svg", ".png"}, b/dino.svg is chosen over
  // a/dino.png.
  for (auto& ext : extensions)
    for (auto& p : it->second)
      if (p.extension() == ext) return p;
  return std::nullopt;
}

}  // namespace engine
