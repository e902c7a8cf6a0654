#pragma once
// The table of types scene files and data assets may name: components, data
// assets, records (plain structs inside fields), enums and resource loaders.
//
// Registration is explicit: RegisterEngineTypes() and each module's own
// function fill the global registry at start-up (static libraries drop
// unreferenced self-registering globals). Fill it before loading anything;
// loads read it from a background thread.
//
// Private fields: a class declares
//   friend class engine::TypeRegistry;
//   static void Reflect(engine::TypeBuilder<ThisClass>& type);
// and Component<T>() / Asset<T>() / Record<T>() call Reflect when present, so
// the class lists its own private members:
//   void Image::Reflect(engine::TypeBuilder<Image>& t) { t.Base<Graphic>().Field("color",
//   &Image::color_); }
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/assets/TypeInfo.h"
#include "engine/core/Transform.h"

namespace engine {

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int64_t>> values;
  // "A, B, C".
  std::string ValueNames() const;
};

struct ResourceInfo {
  std::string name;
  // Main thread; returns null when there is no resource of that name.
  std::function<std::shared_ptr<const void>(const std::string& name)> load;
};

class TypeRegistry {
 public:
  TypeRegistry() = default;
  ~TypeRegistry();
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // The registry scene files and data assets are read with. Process-wide:
  // type names belong to the program, not to a runtime, and background loads
  // read it.
  static TypeRegistry& Global();

  // Registering a type again under the same name starts its entry afresh, so
  // registration functions may run twice; another name or type is an error.
  template <class T>
  TypeBuilder<T> Component(const std::string& name) {
    static_assert(std::is_base_of_v<engine::Component, T>);
    TypeInfo& info = Entry(name, TypeKind::Component, typeid(T));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info.makeComponent_ = [] { return std::unique_ptr<engine::Component>(new T()); };
    info.isInstance_ = [](const engine::Component* c) {
      return dynamic_cast<const T*>(c) != nullptr;
    };
    info.isTransform_ = std::is_base_of_v<Transform, T>;
    return Finish<T>(info);
  }
  template <class T>
  TypeBuilder<T> Asset(const std::string& name) {
    static_assert(std::is_base_of_v<DataAsset, T>);
    TypeInfo& info = Entry(name, TypeKind::DataAsset, typeid(T));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info.makeAsset_ = [] { return std::unique_ptr<DataAsset>(new T()); };
    return Finish<T>(info);
  }
  template <class T>
  TypeBuilder<T> Record(const std::string& name) {
    static_assert(std::is_class_v<T> && std::is_default_constructible_v<T>);
    return Finish<T>(Entry(name, TypeKind::Record, typeid(T)));
  }
  // Values by name; files give a name or an integer.
  template <class E>
  void Enum(const std::string& name, std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>);
    EnumInfo info{name, {}};
    for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<int64_t>(v));
    AddEnum(typeid(E), std::move(info));
  }
  // Named resources of type R (audio clips, fonts) read by name through `load`.
  template <class R>
  void Resource(const std::string& name,
                std::function<std::shared_ptr<const R>(const std::string&)> load) {
    AddResource(typeid(R), ResourceInfo{name, [load](const std::string& n) {
                                          return std::shared_ptr<const void>(load(n));
                                        }});
  }

  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  const EnumInfo* FindEnum(std::type_index type) const;
  const ResourceInfo* FindResource(std::type_index type) const;
  // The registered name of a C++ type, else its demangled name (for messages).
  std::string NameOf(std::type_index type) const;

 private:
  template <class T>
  TypeBuilder<T> Finish(TypeInfo& info) {
    TypeBuilder<T> builder(info);
    if constexpr (requires { T::Reflect(builder); }) T::Reflect(builder);
    return builder;
  }
  TypeInfo& Entry(const std::string& name, TypeKind kind, std::type_index type);
  void AddEnum(std::type_index type, EnumInfo info);
  void AddResource(std::type_index type, ResourceInfo info);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::type_index, EnumInfo> enums_;
  std::unordered_map<std::type_index, ResourceInfo> resources_;
  bool namesComponents_ = false;  // its lookup is installed in TypeNames
};

}  // namespace engine
