#pragma once
// A file operation that failed: "<path>: <what>: <errno text>".
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

class FileError : public std::runtime_error {
 public:
  // `err` 0 means the failure has no errno (e.g. a size limit).
  FileError(std::filesystem::path path, const std::string& what, int err = 0);

  const std::filesystem::path& Path() const { return path_; }
  int Errno() const { return errno_; }

 private:
  std::filesystem::path path_;
  int errno_;
};

}  // namespace engine
