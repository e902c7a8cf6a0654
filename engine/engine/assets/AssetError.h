#pragma once
// A scene file, data asset or picture that cannot be used; the message names
// the file and, where there is one, the object path and the field.
#include <stdexcept>
#include <string>

namespace engine {

class AssetError : public std::runtime_error {
 public:
  explicit AssetError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
