/*
 * Builds the exception's text from path, reason and, for a non-zero code, the errno text.
 */
#include "engine/settings/FileError.h"

#include <cstring>

namespace engine {

namespace {
std::string Message(const std::filesystem::path& path, const std::string& what, int err) {
  std::string m = path.string() + ": " + what;
  if (err != 0) m += std::string(": ") + std::strerror(err);
  return m;
}
}  // namespace

// The base is initialised first, so Message reads the path before it is moved.
FileError::FileError(std::filesystem::path path, const std::string& what, int err)
    : std::runtime_error(Message(path, what, err)), path_(std::move(path)), errno_(err) {}

}  // namespace engine
