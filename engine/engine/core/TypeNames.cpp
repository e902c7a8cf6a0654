/*
 * Turns C++ types into readable text. Of asks the installed lookup first and falls back to the
 * demangled class name, which WithoutNamespaces shortens.
 */
#include "engine/core/TypeNames.h"

#include <cxxabi.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <memory>

namespace engine {

namespace {
// Null until SetLookup runs; atomic, as names may be asked for on other threads meanwhile.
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
  // The demangler allocates with malloc, hence std::free. If it fails, the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = (status == 0 && demangled) ? demangled.get() : type.name();
  return WithoutNamespaces(full);
}

std::string TypeNames::WithoutNamespaces(std::string_view name) {
  static constexpr std::string_view kAnonymous = "(anonymous namespace)::";
  std::string out;
  size_t start = 0;  // where the name being read began in out
  for (size_t i = 0; i < name.size(); ++i) {
    // Tested before "::", as its brackets would move start and leave the marker in the result.
    if (name.compare(i, kAnonymous.size(), kAnonymous) == 0) {
      i += kAnonymous.size() - 1;
      continue;
    }
    if (name.compare(i, 2, "::") == 0) {
      out.resize(start);  // a qualifier: drop it
      ++i;
      continue;
    }
    char c = name[i];
    out += c;
    // For "engine::Box<engine::Image>", "<" moves start to 4, so the second qualifier is cut back
    // to "Box<".
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') start = out.size();
  }
  return out;
}

void TypeNames::SetLookup(Lookup lookup) { g_lookup.store(lookup, std::memory_order_release); }

}  // namespace engine
