#include "engine/core/TypeNames.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>

namespace engine {

namespace {
std::atomic<TypeNames::Lookup> g_lookup{nullptr};
}

std::string TypeNames::Of(std::type_index type) {
  if (Lookup lookup = g_lookup.load(std::memory_order_acquire)) {
    std::string name = lookup(type);
    if (!name.empty()) return name;
  }
  return ClassName(type);
}

std::string TypeNames::ClassName(std::type_index type) {
  int status = 0;
  char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string n = (status == 0 && d) ? d : type.name();
  std::free(d);
  auto colon = n.rfind("::");
  return colon == std::string::npos ? n : n.substr(colon + 2);
}

void TypeNames::SetLookup(Lookup lookup) { g_lookup.store(lookup, std::memory_order_release); }

}  // namespace engine
