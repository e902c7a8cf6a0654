#include "app/ClassName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace dino {

std::string DeclaredClassName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
  // Cut the namespaces in front of the class, not those inside template arguments.
  size_t end = name.find('<');
  size_t colon = name.rfind("::", end == std::string::npos ? std::string::npos : end);
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace dino
