/*
 * Keeps one entry per registered type, reachable by name and by C++ type, and separate tables for
 * enums and resources. Registration fills them through Entry, AddEnum and AddResource; the lookups
 * return null for what was not registered.
 */
#include "engine/assets/TypeRegistry.h"

#include <stdexcept>

#include "engine/core/TypeNames.h"

namespace engine {

std::string EnumInfo::ValueNames() const {
  std::string s;
  for (auto& [n, v] : values) s += (s.empty() ? "" : ", ") + n;
  return s;
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry& registry = []() -> TypeRegistry& {
    static TypeRegistry r;
    // Components name themselves by what they were registered as.
    r.namesComponents_ = true;
    TypeNames::SetLookup([](std::type_index type) {
      const TypeInfo* info = Global().Find(type);
      return info ? info->Name() : std::string();
    });
    return r;
  }();
  return registry;
}

TypeRegistry::~TypeRegistry() {
  // Only the registry that installed the lookup removes it, so destroying another one leaves
  // component naming intact.
  if (namesComponents_) TypeNames::SetLookup(nullptr);
}

TypeInfo& TypeRegistry::Entry(const std::string& name, TypeKind kind, std::type_index type) {
  if (name.empty()) throw std::logic_error("TypeRegistry: a type needs a name");
  auto byName = byName_.find(name);
  auto byType = byType_.find(type);
  if (byName != byName_.end() || byType != byType_.end()) {
    TypeInfo* existing = byName != byName_.end() ? byName->second : byType->second;
    // Name and C++ type must lead to the same entry of the same kind. A known name with a new
    // type, or the reverse, throws.
    if (byName == byName_.end() || byType == byType_.end() || byName->second != byType->second ||
        existing->kind_ != kind)
      throw std::logic_error("TypeRegistry: \"" + name +
                             "\" is already registered for another type");
    // The entry is emptied in place, so TypeInfo pointers held elsewhere stay valid; pointers to
    // its fields and methods do not.
    existing->base_.reset();
    existing->fields_.clear();
    existing->methods_.clear();
    return *existing;
  }
  // Each entry has its own allocation because both maps hold raw pointers, which must survive
  // growth of types_.
  types_.push_back(std::make_unique<TypeInfo>(*this, name, kind, type));
  TypeInfo* info = types_.back().get();
  byName_.emplace(name, info);
  byType_.emplace(type, info);
  return *info;
}

void TypeRegistry::AddEnum(std::type_index type, EnumInfo info) {
  enums_.insert_or_assign(type, std::move(info));
}

void TypeRegistry::AddResource(std::type_index type, ResourceInfo info) {
  resources_.insert_or_assign(type, std::move(info));
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : &it->second;
}

const ResourceInfo* TypeRegistry::FindResource(std::type_index type) const {
  auto it = resources_.find(type);
  return it == resources_.end() ? nullptr : &it->second;
}

std::string TypeRegistry::NameOf(std::type_index type) const {
  if (auto* t = Find(type)) return t->Name();
  if (auto* e = FindEnum(type)) return e->name;
  if (auto* r = FindResource(type)) return r->name;
  return TypeNames::ClassName(type);
}

}  // namespace engine
