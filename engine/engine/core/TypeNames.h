#pragma once
// Names of C++ types as designers and log lines see them: the name a type was
// registered under for scene files, else its class name without namespace.
#include <string>
#include <typeindex>

namespace engine {

class TypeNames {
 public:
  static std::string Of(std::type_index type);
  // The demangled class name without its namespace.
  static std::string ClassName(std::type_index type);

  // Registered name of a type, or empty. The type registry sits above the
  // scene graph and is process-wide (scene files name types, not runtimes), so
  // it installs its lookup here once.
  using Lookup = std::string (*)(std::type_index type);
  static void SetLookup(Lookup lookup);
};

}  // namespace engine
