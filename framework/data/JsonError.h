#pragma once
// A JSON text or document that could not be read or written; the message
// names what was wrong (and the file, when there is one).
#include <stdexcept>
#include <string>

namespace dino {

class JsonError : public std::runtime_error {
 public:
  explicit JsonError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace dino
