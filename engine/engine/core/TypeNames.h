#pragma once
// Names of C++ types as designers and log lines see them: the name a type was
// registered under for scene files, else its class name as declared. The one
// place the process turns C++ type names into text.
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class TypeNames {
 public:
  static std::string Of(std::type_index type);
  // The demangled class name without namespaces, also inside template
  // arguments: "History", "Box<Image>".
  static std::string ClassName(std::type_index type);
  // A demangled name with every namespace qualifier dropped.
  static std::string WithoutNamespaces(std::string_view name);

  // Registered name of a type, or empty. The type registry sits above the
  // scene graph and is process-wide (scene files name types, not runtimes), so
  // it installs its lookup here once.
  using Lookup = std::string (*)(std::type_index type);
  static void SetLookup(Lookup lookup);
};

}  // namespace engine
