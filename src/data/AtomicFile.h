#pragma once
// PRIVATE STAND-IN for engine/settings/AtomicFile, being written in parallel
// with the same rules; swap this for the engine one when it lands.
//
// Replaces a file so that a crash leaves either the old or the new content,
// never a half-written or missing file: write a temporary file beside it,
// flush, fsync, rename over the target, fsync the folder.
#include <cstddef>
#include <filesystem>

namespace dino {

class AtomicFile {
 public:
  // Throws std::filesystem::filesystem_error naming the path on failure; the
  // target is then untouched and no temporary file is left.
  static void Write(const std::filesystem::path& target, const void* data, size_t size);
};

}  // namespace dino
