#pragma once
// A value in a file that does not fit its field. Nested values add their
// place ("[2]", ".name") on the way out so the message points at it.
#include <stdexcept>
#include <string>

namespace engine {

class FieldError : public std::runtime_error {
 public:
  explicit FieldError(const std::string& message, std::string where = {})
      : std::runtime_error(message), where_(std::move(where)) {}
  // The place inside the field, e.g. "[2].name"; empty for the field itself.
  const std::string& Where() const { return where_; }
  FieldError Inside(const std::string& outer) const { return FieldError(what(), outer + where_); }

 private:
  std::string where_;
};

}  // namespace engine
