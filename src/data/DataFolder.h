#pragma once
// PRIVATE STAND-IN for engine/settings/DataFolder, being written in parallel
// with the same rules; swap this for the engine one when it lands.
//
// The persistent data folder: $DINO_DATA_DIR when set, else
// $XDG_DATA_HOME/dino/dino-puzzle, else ~/.local/share/dino/dino-puzzle.
#include <filesystem>

namespace dino {

class DataFolder {
 public:
  // Read anew on every call: tests move it through the environment.
  static std::filesystem::path Path();
  // Path(), created with its parents when missing; throws when it can't be.
  static std::filesystem::path Ensure();
};

}  // namespace dino
