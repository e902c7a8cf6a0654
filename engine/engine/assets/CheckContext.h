#pragma once
// What a value check can see: the registry and, in a scene file, the objects
// and components the file will create (for references).
#include <string>

namespace engine {

class TypeRegistry;
class TypeInfo;

// The object tree of a scene file before it is built.
class ObjectIndex {
 public:
  virtual ~ObjectIndex() = default;
  virtual bool HasObject(const std::string& path) const = 0;
  // Whether the object has a component that is a `type` (or derives from it).
  virtual bool HasComponent(const std::string& path, const TypeInfo& type) const = 0;
};

struct CheckContext {
  const TypeRegistry& registry;
  // Null in data assets: there are no objects to refer to.
  const ObjectIndex* objects = nullptr;
};

}  // namespace engine
