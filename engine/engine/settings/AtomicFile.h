#pragma once
// Whole-file reads with a size limit, and replacements that are all or nothing.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/settings/FileError.h"

namespace engine {

class AtomicFile {
 public:
  // Writes a temporary file beside `path`, syncs it, renames it over `path`
  // and syncs the folder. On failure the old file is untouched, the temporary
  // is gone and a FileError names the path and the errno text.
  static void Write(const std::filesystem::path& path, std::string_view bytes);

  // Removes, below `folder`, the temporary files of writers that died before
  // their rename (the old file, if any, is still whole beside them). Files of
  // this process and of live ones are kept. Returns how many went.
  static int RemoveStaleTemporaries(const std::filesystem::path& folder);

  // The whole file. Throws FileError when it is missing (Errno() == ENOENT),
  // unreadable, not a regular file (never blocking on a pipe), or larger
  // than `maxBytes`.
  static std::string Read(const std::filesystem::path& path, std::size_t maxBytes);
};

}  // namespace engine
