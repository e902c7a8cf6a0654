/*
 * Answers questions about one registered type by walking its chain of bases, each step resolved
 * through the registry at the moment of the call.
 */
#include "engine/assets/TypeInfo.h"

#include "engine/assets/DataAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {

const TypeInfo* TypeInfo::Base() const { return base_ ? registry_->Find(*base_) : nullptr; }

bool TypeInfo::IsA(const TypeInfo& other) const {
  // Bounded in case two registrations name each other as base.
  int hops = 0;
  // Types are compared by address: the registry keeps a single entry per type.
  for (const TypeInfo* t = this; t && hops < 64; t = t->Base(), ++hops)
    if (t == &other) return true;
  return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  int hops = 0;
  // A type's own list is searched before its base's, so its field hides an inherited one of the
  // same name.
  for (const TypeInfo* t = this; t && hops < 64; t = t->Base(), ++hops)
    for (auto& f : t->fields_)
      if (f.name == name) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& name) const {
  int hops = 0;
  for (const TypeInfo* t = this; t && hops < 64; t = t->Base(), ++hops)
    for (auto& m : t->methods_)
      if (m.name == name) return &m;
  return nullptr;
}

std::unique_ptr<Component> TypeInfo::MakeComponent() const {
  return makeComponent_ ? makeComponent_() : nullptr;
}

std::unique_ptr<DataAsset> TypeInfo::MakeAsset() const {
  return makeAsset_ ? makeAsset_() : nullptr;
}

}  // namespace engine
