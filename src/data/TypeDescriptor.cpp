/*
 * Answers questions about type names by scanning their text, and raises the error for a conversion
 * that doesn't exist.
 */
#include "data/TypeDescriptor.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace dino {

bool TypeDescriptor::IsGenericList() const {
  const std::string prefix = "List<";
  if (fullName_.rfind(prefix, 0) != 0 || fullName_.back() != '>') return false;
  // One type argument: no comma outside nested brackets.
  int depth = 0;
  // Stops before the closing bracket. In "List<Map<A,B>>" the comma is at depth 1 and passes; in
  // "List<A,B>" it is at depth 0 and the answer is false.
  for (size_t i = prefix.size(); i + 1 < fullName_.size(); ++i) {
    char c = fullName_[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (c == ',' && depth == 0) return false;
  }
  // The name alone is not enough: the element must be set too.
  return element_ != nullptr;
}

std::string TypeDescriptor::ClassName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
  // "dino::Box<dino::Item>" becomes "Box<dino::Item>": the search for "::" goes backwards from the
  // first '<'. A name that can't be demangled is used raw.
  size_t end = name.find('<');
  size_t colon = name.rfind("::", end == std::string::npos ? std::string::npos : end);
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

void TypeDescriptor::NoConversion(const std::string& to) {
  throw std::invalid_argument("no primitive conversion to " + to);
}

}  // namespace dino
