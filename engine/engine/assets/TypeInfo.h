#pragma once
// What the registry knows of one type: its name, how to make it, its base,
// its designer-set fields and its invokable methods.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/CallArgument.h"

namespace simdjson::dom {
class element;
}

namespace engine {

class Component;
class DataAsset;
class TypeRegistry;
class ValueType;
struct ApplyContext;

enum class TypeKind { Component, DataAsset, Record };

// `self` below is a Component* for components, a DataAsset* for data assets
// and the struct itself for records.
struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  std::function<void(void* self, const nlohmann::json& j, ApplyContext& ctx)> apply;
  // The same from a parsed scene file's value.
  std::function<void(void* self, const simdjson::dom::element& e, ApplyContext& ctx)> applyDom;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(void* self, const CallArgument& arg)> invoke;
};

class TypeInfo {
 public:
  TypeInfo(const TypeRegistry& registry, std::string name, TypeKind kind, std::type_index cpp)
      : registry_(&registry), name_(std::move(name)), kind_(kind), cpp_(cpp) {}

  const std::string& Name() const { return name_; }
  TypeKind Kind() const { return kind_; }
  std::type_index CppType() const { return cpp_; }
  // Null when the type has no registered base (or its base is not registered yet).
  const TypeInfo* Base() const;
  // This type or one of its bases.
  bool IsA(const TypeInfo& other) const;
  // A Transform-derived component: adding it replaces the object's transform.
  bool IsTransform() const { return isTransform_; }
  // Abstract types and types without a default constructor cannot be created.
  bool CanCreate() const {
    return static_cast<bool>(makeComponent_) || static_cast<bool>(makeAsset_);
  }

  // Own and inherited, the type's own first.
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(const std::string& name) const;
  const std::vector<FieldInfo>& OwnFields() const { return fields_; }
  const std::vector<MethodInfo>& OwnMethods() const { return methods_; }

  std::unique_ptr<Component> MakeComponent() const;
  std::unique_ptr<DataAsset> MakeAsset() const;
  // Whether a live component is of this type (or derives from it).
  bool IsInstance(const Component* c) const { return isInstance_ && isInstance_(c); }

 private:
  template <class T>
  friend class TypeBuilder;
  friend class TypeRegistry;

  const TypeRegistry* registry_;
  std::string name_;
  TypeKind kind_;
  std::type_index cpp_;
  std::optional<std::type_index> base_;
  bool isTransform_ = false;
  std::function<std::unique_ptr<Component>()> makeComponent_;
  std::function<std::unique_ptr<DataAsset>()> makeAsset_;
  std::function<bool(const Component*)> isInstance_;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
};

}  // namespace engine
