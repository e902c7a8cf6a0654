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

  // The same replacement written piece by piece (a download): Append writes
  // to the temporary, Commit renames it over the path. Destroyed before
  // Commit, or after a failed one, it removes the temporary; a temporary left
  // by a killed process goes at the next start (RemoveStaleTemporaries).
  class Writer {
   public:
    explicit Writer(std::filesystem::path path);  // throws FileError
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    void Append(std::string_view bytes);  // throws FileError
    void Commit();                        // throws FileError
    const std::filesystem::path& Temporary() const { return temp_; }

   private:
    std::filesystem::path path_;
    std::filesystem::path temp_;
    int fd_ = -1;
    bool committed_ = false;
  };

  // Removes, below `folder`, the temporary files of writers that died before
  // their rename (the old file, if any, is still whole beside them). Files of
  // this process and of live ones are kept. Returns how many went.
  static int RemoveStaleTemporaries(const std::filesystem::path& folder);

  // Where a damaged file is set aside, beside it: the first free
  // "<name>.damaged-<UTC time>" ("-2", "-3", ... appended when taken). The one
  // naming scheme of every damaged file in the data folder.
  static std::filesystem::path DamagedAside(const std::filesystem::path& path);

  // The whole file. Throws FileError when it is missing (Errno() == ENOENT),
  // unreadable, not a regular file (never blocking on a pipe), or larger
  // than `maxBytes`.
  static std::string Read(const std::filesystem::path& path, std::size_t maxBytes);
};

}  // namespace engine
