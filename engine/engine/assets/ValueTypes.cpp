// The type-independent halves of the field value types (see ValueTraits.h).
#include <limits>
#include <type_traits>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/ValueTraits.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine::detail {

namespace {

class IntValue final : public ValueType {
 public:
  void Check(const Json& j, const CheckContext&) const override {
    if (!j.is_number_integer()) throw FieldError("expected an integer");
    if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                               : (j.get<int64_t>() < std::numeric_limits<int>::min() ||
                                  j.get<int64_t>() > std::numeric_limits<int>::max()))
      throw FieldError("integer out of range");
  }
  void Apply(void* dst, const Json& j, ApplyContext&) const override {
    *static_cast<int*>(dst) = j.get<int>();
  }
};

template <class F>
class NumberValue final : public ValueType {
 public:
  void Check(const Json& j, const CheckContext&) const override {
    if (!j.is_number()) throw FieldError("expected a number");
    if (std::is_same_v<F, float> && !JsonFile::IsFiniteFloat(j))
      throw FieldError(j.dump() + " is not a finite number");
  }
  void Apply(void* dst, const Json& j, ApplyContext&) const override {
    *static_cast<F*>(dst) = j.get<F>();
  }
};

class BoolValue final : public ValueType {
 public:
  void Check(const Json& j, const CheckContext&) const override {
    if (!j.is_boolean()) throw FieldError("expected true or false");
  }
  void Apply(void* dst, const Json& j, ApplyContext&) const override {
    *static_cast<bool*>(dst) = j.get<bool>();
  }
};

class StringValue final : public ValueType {
 public:
  void Check(const Json& j, const CheckContext&) const override {
    if (!j.is_string()) throw FieldError("expected a string");
  }
  void Apply(void* dst, const Json& j, ApplyContext&) const override {
    *static_cast<std::string*>(dst) = j.get_ref<const std::string&>();
  }
};

void CheckNumbers(const Json& j, size_t n) {
  bool ok = j.is_array() && j.size() == n;
  for (size_t i = 0; ok && i < n; ++i) ok = j[i].is_number();
  if (!ok) throw FieldError("expected an array of " + std::to_string(n) + " numbers");
  for (size_t i = 0; i < n; ++i)
    if (!JsonFile::IsFiniteFloat(j[i]))
      throw FieldError("number " + std::to_string(i) + " (" + j[i].dump() + ") is not finite");
}

template <int N>
class VecValue final : public ValueType {
 public:
  void Check(const Json& j, const CheckContext&) const override { CheckNumbers(j, N); }
  void Apply(void* dst, const Json& j, ApplyContext&) const override {
    auto& v = *static_cast<glm::vec<N, float>*>(dst);
    for (int i = 0; i < N; ++i) v[i] = j[i].get<float>();
  }
};

class ColorValue final : public ValueType {
 public:
  void Check(const Json& j, const CheckContext&) const override { CheckNumbers(j, 4); }
  void Apply(void* dst, const Json& j, ApplyContext&) const override {
    // Stored as given: values above 1 stay.
    *static_cast<Color*>(dst) =
        Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>());
  }
};

// {"ref": path} with, for components, an optional "component".
std::string RefPath(const Json& j, bool allowComponent) {
  if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
    throw FieldError(allowComponent
                         ? "expected null or {\"ref\": \"path\", \"component\": \"Type\"}"
                         : "expected null or {\"ref\": \"path\"}");
  for (auto& [key, value] : j.items()) {
    if (key == "ref") continue;
    if (key == "component" && allowComponent) {
      if (!value.is_string()) throw FieldError("\"component\" must be a type name");
      continue;
    }
    throw FieldError("unexpected key \"" + key + "\" in a reference");
  }
  return j["ref"].get<std::string>();
}

void CheckTarget(const std::string& path, const CheckContext& ctx) {
  if (!ctx.objects) throw FieldError("object references are possible in scene files only");
  if (!ctx.objects->HasObject(path)) throw FieldError("no object \"" + path + "\" in this scene");
}

class ObjectRefValue final : public ValueType {
 public:
  void Check(const Json& j, const CheckContext& ctx) const override {
    if (j.is_null()) return;
    CheckTarget(RefPath(j, false), ctx);
  }
  void Apply(void* dst, const Json& j, ApplyContext& ctx) const override {
    auto* ref = static_cast<Ref<SceneObject>*>(dst);
    if (j.is_null()) {
      *ref = nullptr;
      return;
    }
    std::string path = j["ref"].get<std::string>();
    Scene* scene = ctx.scene;
    ctx.Defer([ref, path, scene] {
      SceneObject* o = scene ? scene->Find(path) : nullptr;
      if (!o) throw FieldError("no object \"" + path + "\" in this scene");
      *ref = Ref<SceneObject>(o);
    });
  }
  bool Defers() const override { return true; }
};

class SpriteValue final : public ValueType {
 public:
  void Check(const Json& j, const CheckContext&) const override {
    if (j.is_null()) return;
    if (!j.is_string()) throw FieldError("expected a sprite name or null");
    SpriteHandle s;
    try {
      s = Assets::Sprite(j.get<std::string>());
    } catch (const AssetError& e) {
      throw FieldError(e.what());
    }
    if (!s) throw FieldError("no sprite named \"" + j.get<std::string>() + "\"");
  }
  void Apply(void* dst, const Json& j, ApplyContext&) const override {
    *static_cast<SpriteHandle*>(dst) = j.is_null() ? nullptr : Assets::Sprite(j.get<std::string>());
  }
};

// The component type a reference asks for: its "component", else the field's.
const TypeInfo* RequestedType(const Json& j, std::type_index fieldType, const TypeRegistry& reg) {
  const TypeInfo* field = reg.Find(fieldType);
  if (!j.contains("component")) {
    if (!field) throw FieldError("the reference needs a \"component\" type");
    return field;
  }
  std::string name = j["component"].get<std::string>();
  const TypeInfo* t = reg.Find(name);
  if (!t || t->Kind() != TypeKind::Component)
    throw FieldError("unknown component type \"" + name + "\"");
  if (field && !t->IsA(*field)) throw FieldError("a " + name + " is not a " + field->Name());
  return t;
}

}  // namespace

const ValueType& IntValueType() {
  static const IntValue t;
  return t;
}
const ValueType& FloatValueType() {
  static const NumberValue<float> t;
  return t;
}
const ValueType& DoubleValueType() {
  static const NumberValue<double> t;
  return t;
}
const ValueType& BoolValueType() {
  static const BoolValue t;
  return t;
}
const ValueType& StringValueType() {
  static const StringValue t;
  return t;
}
const ValueType& ColorValueType() {
  static const ColorValue t;
  return t;
}
const ValueType& ObjectRefValueType() {
  static const ObjectRefValue t;
  return t;
}
const ValueType& SpriteValueType() {
  static const SpriteValue t;
  return t;
}

const ValueType& VecValueType(int n) {
  static const VecValue<2> v2;
  static const VecValue<3> v3;
  static const VecValue<4> v4;
  return n == 2   ? static_cast<const ValueType&>(v2)
         : n == 3 ? static_cast<const ValueType&>(v3)
                  : v4;
}

void CheckEnum(const Json& j, std::type_index e, const CheckContext& ctx) {
  const EnumInfo* info = ctx.registry.FindEnum(e);
  if (!info) throw FieldError("enum type " + ctx.registry.NameOf(e) + " is not registered");
  if (j.is_number_integer()) return;
  if (j.is_string())
    for (auto& [name, value] : info->values)
      if (name == j.get_ref<const std::string&>()) return;
  throw FieldError("expected one of " + info->ValueNames() + " or an integer");
}

int64_t EnumValue(const Json& j, std::type_index e, const ApplyContext& ctx) {
  if (j.is_number_integer()) return j.get<int64_t>();
  for (auto& [name, value] : ctx.registry.FindEnum(e)->values)
    if (name == j.get_ref<const std::string&>()) return value;
  return 0;
}

void CheckComponentRef(const Json& j, std::type_index t, const CheckContext& ctx) {
  if (j.is_null()) return;
  std::string path = RefPath(j, true);
  const TypeInfo* type = RequestedType(j, t, ctx.registry);
  CheckTarget(path, ctx);
  if (!ctx.objects->HasComponent(path, *type))
    throw FieldError("object \"" + path + "\" has no " + type->Name() + " component");
}

void DeferComponentRef(const Json& j, std::type_index t, ApplyContext& ctx,
                       std::function<bool(const Component*)> fits,
                       std::function<void(Component*)> store) {
  if (j.is_null()) {
    store(nullptr);
    return;
  }
  std::string path = j["ref"].get<std::string>();
  const TypeInfo* type = RequestedType(j, t, ctx.registry);
  Scene* scene = ctx.scene;
  ctx.Defer([=] {
    SceneObject* o = scene ? scene->Find(path) : nullptr;
    if (!o) throw FieldError("no object \"" + path + "\" in this scene");
    for (auto& c : o->Components())
      if (type->IsInstance(c.get()) && fits(c.get()) && !o->IsDestroying() && c->IsAlive()) {
        store(c.get());
        return;
      }
    throw FieldError("object \"" + path + "\" has no " + type->Name() + " component");
  });
}

void CheckAssetRef(const Json& j, std::type_index t, const CheckContext& ctx,
                   bool (*fits)(const DataAsset*)) {
  if (j.is_null()) return;
  if (!j.is_string()) throw FieldError("expected a data asset name or null");
  const std::string& name = j.get_ref<const std::string&>();
  std::shared_ptr<const DataAsset> asset;
  try {
    asset = Assets::LoadAsset(name, ctx.registry);
  } catch (const AssetError& e) {
    throw FieldError(e.what());
  }
  if (!asset) throw FieldError("no data asset named \"" + name + "\"");
  if (!fits(asset.get()))
    throw FieldError("data asset \"" + name + "\" is a " + asset->TypeName() + ", not a " +
                     ctx.registry.NameOf(t));
}

std::shared_ptr<const DataAsset> LoadAssetRef(const Json& j) {
  return j.is_null() ? nullptr : Assets::LoadAsset(j.get<std::string>());
}

void CheckResource(const Json& j, std::type_index r, const CheckContext& ctx) {
  if (!ctx.registry.FindResource(r))
    throw FieldError("no loader registered for " + ctx.registry.NameOf(r));
  if (!j.is_null() && !j.is_string())
    throw FieldError("expected a " + ctx.registry.NameOf(r) + " name or null");
}

std::shared_ptr<const void> LoadResource(const Json& j, std::type_index r,
                                         const ApplyContext& ctx) {
  if (j.is_null()) return nullptr;
  const ResourceInfo* info = ctx.registry.FindResource(r);
  auto res = info->load(j.get<std::string>());
  if (!res) throw FieldError("no " + info->name + " named \"" + j.get<std::string>() + "\"");
  return res;
}

void CheckRecord(const Json& j, std::type_index s, const CheckContext& ctx) {
  const TypeInfo* info = ctx.registry.Find(s);
  if (!info || info->Kind() != TypeKind::Record)
    throw FieldError("record type " + ctx.registry.NameOf(s) + " is not registered");
  if (!j.is_object()) throw FieldError("expected an object (" + info->Name() + ")");
  for (auto& [key, value] : j.items()) {
    const FieldInfo* f = info->FindField(key);
    if (!f) throw FieldError(info->Name() + " has no field \"" + key + "\"");
    try {
      f->type->Check(value, ctx);
    } catch (const FieldError& e) {
      throw e.Inside("." + key);
    }
  }
}

void ApplyRecord(void* dst, const Json& j, std::type_index s, ApplyContext& ctx) {
  const TypeInfo* info = ctx.registry.Find(s);
  for (auto& [key, value] : j.items()) info->FindField(key)->apply(dst, value, ctx);
}

void CheckArray(const Json& j, long n) {
  if (!j.is_array())
    throw FieldError(n < 0 ? "expected an array"
                           : "expected an array of " + std::to_string(n) + " values");
  if (n >= 0 && j.size() != static_cast<size_t>(n))
    throw FieldError("expected an array of " + std::to_string(n) + " values, found " +
                     std::to_string(j.size()));
}

}  // namespace engine::detail
