/*
 * A function-local static does the setup on the first call, so targets can ask for the folder on
 * every input.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace fuzz {

const std::filesystem::path& DataFolder() {
  static const std::filesystem::path folder = [] {
    // The process id keeps runs side by side out of each other's folder, which some targets empty
    // for every input.
    auto p = std::filesystem::temp_directory_path() / ("dino-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    ::setenv("DINO_DATA_DIR", p.c_str(), 1);
    engine::Log::SetConsoleLevel("off");
    // Removed when the run ends, also after a finding (libFuzzer exits).
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(DataFolder(), ec);
    });
    return p;
  }();
  return folder;
}

void Refused(const std::exception& e) {
  static const bool verbose = std::getenv("DINO_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "refused: %s\n", e.what());
}

}  // namespace fuzz
