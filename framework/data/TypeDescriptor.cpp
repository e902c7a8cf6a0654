/*
 * Supplies the name-based list test that ConvertValue branches on, and the throw Convert uses when
 * no conversion exists.
 */
#include "data/TypeDescriptor.h"

#include <stdexcept>

namespace dino {

bool TypeDescriptor::IsGenericList() const {
  const std::string prefix = "List<";
  if (fullName_.rfind(prefix, 0) != 0 || fullName_.back() != '>') return false;
  // One type argument: no comma outside nested brackets.
  int depth = 0;
  for (size_t i = prefix.size(); i + 1 < fullName_.size(); ++i) {
    char c = fullName_[i];
    if (c == '<')
      ++depth;
    else if (c == '>')
      --depth;
    else if (c == ',' && depth == 0)
      return false;
  }
  // A record merely named like a list has no element type; true therefore guarantees ElementType()
  // is non-null.
  return element_ != nullptr;
}

void TypeDescriptor::NoConversion(const std::string& to) {
  throw std::invalid_argument("no primitive conversion to " + to);
}

}  // namespace dino
