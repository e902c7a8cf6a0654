#pragma once
// The file:// address of a local path, percent-encoded, so that a folder
// named "a b", "#1", "x?y" or "%41" reads back as itself.
#include <filesystem>
#include <string>

namespace engine {

class FileUrl {
 public:
  // Relative paths are made absolute first. Throws std::invalid_argument
  // when libcurl refuses the path.
  static std::string FromPath(const std::filesystem::path& path);
};

}  // namespace engine
