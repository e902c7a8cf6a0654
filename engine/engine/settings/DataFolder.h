#pragma once
// The per-user folder where the game keeps what must survive a restart.
#include <filesystem>

namespace engine {

class DataFolder {
 public:
  static constexpr const char* kOrganisation = "dino";
  static constexpr const char* kApplication = "dino-puzzle";

  // Chosen by the program (a command-line option, or the platform's own
  // preference path); wins over everything else. An empty path clears it.
  static void SetOverride(const std::filesystem::path& path);
  static void ClearOverride() { SetOverride({}); }

  // Where the folder is, without touching the disk: the override, else env
  // DINO_DATA_DIR, else $XDG_DATA_HOME/<org>/<app>, else
  // ~/.local/share/<org>/<app>. Never the working directory: throws
  // std::runtime_error when there is no home to put it in.
  static std::filesystem::path Resolve();

  // Resolve(), created if missing; throws FileError if it cannot be made.
  // The first time a folder is used, the temporaries of interrupted writes
  // are cleared from it (see Sweep).
  static std::filesystem::path Path();

  // Once per folder and process: removes the temporary files that writers
  // killed mid-write left behind (AtomicFile::RemoveStaleTemporaries).
  static void Sweep(const std::filesystem::path& folder);
};

}  // namespace engine
