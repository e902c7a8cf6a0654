// The type-independent halves of the field value types (see ValueTraits.h).
#include <cmath>
#include <limits>
#include <type_traits>

#include <simdjson.h>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonDom.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/ValueTraits.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Copies the parsed value into a nlohmann value and runs the ordinary Check. Overrides call this
// for values they do not accept, so the error text is written in one place.
void ValueType::CheckDom(const simdjson::dom::element& e, const CheckContext& ctx) const {
  Check(JsonDom::ToJson(e), ctx);
}

void ValueType::ApplyDom(void* dst, const simdjson::dom::element& e, ApplyContext& ctx) const {
  Apply(dst, JsonDom::ToJson(e), ctx);
}

}  // namespace engine

namespace engine::detail {

namespace {

using Element = simdjson::dom::element;
using DomType = simdjson::dom::element_type;

// simdjson reports an integer as UINT64 only when it is too large for int64_t, so both tags have
// to be tested.
bool IsDomInteger(const Element& e) {
  return e.type() == DomType::INT64 || e.type() == DomType::UINT64;
}
bool IsDomNumber(const Element& e) { return IsDomInteger(e) || e.type() == DomType::DOUBLE; }

// As nlohmann's get<F>() converts the number it holds.
template <class F>
F DomAs(const Element& e) {
  // The caller must know that the element is a number: all tags other than the two integer ones
  // are read as double.
  switch (e.type()) {
    case DomType::INT64:
      return static_cast<F>(int64_t(e));
    case DomType::UINT64:
      return static_cast<F>(uint64_t(e));
    default:
      return static_cast<F>(double(e));
  }
}

bool IsDomFiniteFloat(const Element& e) {
  if (!IsDomNumber(e)) return false;
  const double v = DomAs<double>(e);
  // Compared as a double, before any narrowing: 1e39 is finite as a double but above the float
  // limit of about 3.4e38, so it is refused.
  return std::isfinite(v) && std::abs(v) <= std::numeric_limits<float>::max();
}

// An array of `n` numbers, each finite as a float.
bool IsDomFloats(const Element& e, size_t n) {
  // The length is tested before the elements, so a list of the wrong size is refused without
  // reading it.
  if (!e.is_array()) return false;
  const simdjson::dom::array a(e);
  if (a.size() != n) return false;
  for (Element v : a)
    if (!IsDomFiniteFloat(v)) return false;
  return true;
}

// {"ref": path} with, for components, an optional "component" type name:
// false when it is anything else (the caller then lets Check say why).
bool DomRef(const Element& e, bool allowComponent, std::string_view& path,
            std::string_view* component) {
  // On success the views point into the parsed document's own text, so a caller that keeps them
  // past the call must copy them. `component` may be null only when allowComponent is false. When
  // the key is absent, `*component` is left untouched, which callers use to tell whether a type
  // was named.
  if (!e.is_object()) return false;
  bool hasRef = false;
  // A repeated key: the last one counts, as in a nlohmann value.
  for (simdjson::dom::key_value_pair kv : simdjson::dom::object(e)) {
    if (kv.key == "ref") {
      if (!kv.value.is_string()) return false;
      path = std::string_view(kv.value);
      hasRef = true;
    } else if (kv.key == "component" && allowComponent) {
      if (!kv.value.is_string()) return false;
      *component = std::string_view(kv.value);
    } else {
      // Any further key refuses the whole reference, and so does "component" on an object
      // reference.
      return false;
    }
  }
  // An object that holds only "component" names no target.
  return hasRef;
}

class IntValue final : public ValueType {
 public:
  void Check(const Json& j, const CheckContext&) const override {
    // A number written as 3.0 is held as floating point and is refused, though its value is whole.
    if (!j.is_number_integer()) throw FieldError("expected an integer");
    // Unsigned values are compared as unsigned. Read as int64_t, 18446744073709551615 would turn
    // into -1 and pass the range test.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                               : (j.get<int64_t>() < std::numeric_limits<int>::min() ||
                                  j.get<int64_t>() > std::numeric_limits<int>::max()))
      throw FieldError("integer out of range");
  }
  void Apply(void* dst, const Json& j, ApplyContext&) const override {
    *static_cast<int*>(dst) = j.get<int>();
  }
  void CheckDom(const Element& e, const CheckContext& ctx) const override {
    // Accepts the usual case without a copy. A UINT64 value is beyond int in any case, so it falls
    // through to Check, which throws the range error.
    if (e.type() == DomType::INT64) {
      const int64_t v = int64_t(e);
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return;
    }
    ValueType::CheckDom(e, ctx);
  }
  void ApplyDom(void* dst, const Element& e, ApplyContext&) const override {
    *static_cast<int*>(dst) = DomAs<int>(e);
  }
};

template <class F>
class NumberValue final : public ValueType {
 public:
  void Check(const Json& j, const CheckContext&) const override {
    if (!j.is_number()) throw FieldError("expected a number");
    // Only float fields need the range test. A double field takes 1e39 as it is, a float field
    // does not.
    if (std::is_same_v<F, float> && !JsonFile::IsFiniteFloat(j))
      throw FieldError(j.dump() + " is not a finite number");
  }
  void Apply(void* dst, const Json& j, ApplyContext&) const override {
    *static_cast<F*>(dst) = j.get<F>();
  }
  void CheckDom(const Element& e, const CheckContext& ctx) const override {
    // Must accept no more than Check does, since a value passed here is stored without any further
    // test.
    if (std::is_same_v<F, float> ? IsDomFiniteFloat(e) : IsDomNumber(e)) return;
    ValueType::CheckDom(e, ctx);
  }
  void ApplyDom(void* dst, const Element& e, ApplyContext&) const override {
    *static_cast<F*>(dst) = DomAs<F>(e);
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
  void CheckDom(const Element& e, const CheckContext& ctx) const override {
    if (!e.is_bool()) ValueType::CheckDom(e, ctx);
  }
  void ApplyDom(void* dst, const Element& e, ApplyContext&) const override {
    *static_cast<bool*>(dst) = bool(e);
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
  void CheckDom(const Element& e, const CheckContext& ctx) const override {
    if (!e.is_string()) ValueType::CheckDom(e, ctx);
  }
  void ApplyDom(void* dst, const Element& e, ApplyContext&) const override {
    // The view points into the parser's buffer, so the characters are copied into the field's own
    // string.
    static_cast<std::string*>(dst)->assign(std::string_view(e));
  }
};

// Works in two passes. The first settles the shape, and a wrong length leaves `ok` false, so the
// loop never indexes past the end. The second can then name the offending entry: in a list of
// three, an unfit last one is reported as number 2.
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
    // `dst` must be a glm vector of exactly N floats; ValueTypeOf pairs the two through
    // VecValueType.
    auto& v = *static_cast<glm::vec<N, float>*>(dst);
    for (int i = 0; i < N; ++i) v[i] = j[i].get<float>();
  }
  void CheckDom(const Element& e, const CheckContext& ctx) const override {
    if (!IsDomFloats(e, N)) ValueType::CheckDom(e, ctx);
  }
  void ApplyDom(void* dst, const Element& e, ApplyContext&) const override {
    auto& v = *static_cast<glm::vec<N, float>*>(dst);
    // The index has no bound of its own: CheckDom has fixed the array's length at N.
    int i = 0;
    for (Element x : simdjson::dom::array(e)) v[i++] = DomAs<float>(x);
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
  void CheckDom(const Element& e, const CheckContext& ctx) const override {
    if (!IsDomFloats(e, 4)) ValueType::CheckDom(e, ctx);
  }
  void ApplyDom(void* dst, const Element& e, ApplyContext&) const override {
    // Color is built from four floats at once, so the elements are gathered here first. The
    // checked length of 4 keeps the index inside the array.
    float c[4] = {};
    int i = 0;
    for (Element x : simdjson::dom::array(e)) c[i++] = DomAs<float>(x);
    *static_cast<Color*>(dst) = Color(c[0], c[1], c[2], c[3]);
  }
};

// {"ref": path} with, for components, an optional "component".
std::string RefPath(const Json& j, bool allowComponent) {
  // Tested before the keys are walked, so a value that is no reference at all gets the message
  // that shows the expected form.
  if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
    throw FieldError(allowComponent
                         ? "expected null or {\"ref\": \"path\", \"component\": \"Type\"}"
                         : "expected null or {\"ref\": \"path\"}");
  // Goes through all keys, so that a misspelt one is reported instead of being silently ignored.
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

// A context without an object list means the value is not in a scene file, and references are
// refused there. After a normal return ctx.objects is not null, which CheckComponentTarget depends
// on.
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
    // Null needs no lookup, so the field is cleared at once and nothing is deferred.
    if (j.is_null()) {
      *ref = nullptr;
      return;
    }
    Store(ref, j["ref"].get<std::string>(), ctx);
  }
  void CheckDom(const Element& e, const CheckContext& ctx) const override {
    if (e.is_null()) return;
    std::string_view path;
    // The null pointer for the component is fine here, because DomRef writes to it only when
    // components are allowed.
    if (!DomRef(e, false, path, nullptr)) return ValueType::CheckDom(e, ctx);
    CheckTarget(std::string(path), ctx);
  }
  void ApplyDom(void* dst, const Element& e, ApplyContext& ctx) const override {
    auto* ref = static_cast<Ref<SceneObject>*>(dst);
    if (e.is_null()) {
      *ref = nullptr;
      return;
    }
    std::string_view path;
    DomRef(e, false, path, nullptr);
    // The path is copied into a string because the deferred lookup may run after the parsed
    // document is gone.
    Store(ref, std::string(path), ctx);
  }
  bool Defers() const override { return true; }

 private:
  static void Store(Ref<SceneObject>* ref, std::string path, ApplyContext& ctx) {
    Scene* scene = ctx.scene;
    // The closure owns the path but only borrows the field and the scene, so both must still be in
    // place when it runs.
    ctx.Defer([ref, path = std::move(path), scene] {
      // The object is looked up again in the built scene: Check saw only the list of names. A
      // missing scene ends in the same error as a missing object.
      SceneObject* o = scene ? scene->Find(path) : nullptr;
      if (!o) throw FieldError("no object \"" + path + "\" in this scene");
      *ref = Ref<SceneObject>(o);
    });
  }
};

class SpriteValue final : public ValueType {
 public:
  void Check(const Json& j, const CheckContext&) const override {
    if (j.is_null()) return;
    if (!j.is_string()) throw FieldError("expected a sprite name or null");
    SpriteHandle s;
    try {
      // The sprite is really looked up during the check, so an unknown name is reported here, and
      // an AssetError becomes a FieldError like other unfit values.
      s = Assets::Sprite(j.get<std::string>());
    } catch (const AssetError& e) {
      throw FieldError(e.what());
    }
    if (!s) throw FieldError("no sprite named \"" + j.get<std::string>() + "\"");
  }
  void Apply(void* dst, const Json& j, ApplyContext&) const override {
    *static_cast<SpriteHandle*>(dst) = j.is_null() ? nullptr : Assets::Sprite(j.get<std::string>());
  }
  // Sprites are looked up by name either way: only strings skip the copy.
  void CheckDom(const Element& e, const CheckContext& ctx) const override {
    Check(e.is_string() ? Json(std::string_view(e)) : JsonDom::ToJson(e), ctx);
  }
  void ApplyDom(void* dst, const Element& e, ApplyContext&) const override {
    *static_cast<SpriteHandle*>(dst) =
        e.is_null() ? nullptr : Assets::Sprite(std::string(std::string_view(e)));
  }
};

// The component type a reference asks for: its "component" (null when it
// names none), else the field's.
const TypeInfo* RequestedType(const std::string* component, std::type_index fieldType,
                              const TypeRegistry& reg) {
  // `field` is null when the field's own C++ type is not registered, and then the reference has to
  // name a type. With a registered field type, the named type must be that type or derive from it:
  // if Image has Graphic as its base, a Graphic field accepts "Image", while an unrelated
  // component throws.
  const TypeInfo* field = reg.Find(fieldType);
  if (!component) {
    if (!field) throw FieldError("the reference needs a \"component\" type");
    return field;
  }
  const std::string& name = *component;
  const TypeInfo* t = reg.Find(name);
  // The name may belong to a data asset or a record, so the kind is tested as well.
  if (!t || t->Kind() != TypeKind::Component)
    throw FieldError("unknown component type \"" + name + "\"");
  // Without a registered field type there is nothing to compare with; the `fits` test still holds
  // the component to the field's C++ type when the reference is resolved.
  if (field && !t->IsA(*field)) throw FieldError("a " + name + " is not a " + field->Name());
  return t;
}

}  // namespace

// The readers returned from here down hold no data and their methods are const, so one instance
// serves all fields, both in checks off the main thread and in applies on it.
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
  // The casts give the branches one common type, since the three readers are unrelated classes
  // apart from their base. Values of n other than 2 and 3 end at v4.
  return n == 2   ? static_cast<const ValueType&>(v2)
         : n == 3 ? static_cast<const ValueType&>(v3)
                  : v4;
}

namespace {
// Needs a reference that RefPath has accepted, which guarantees that "component" is a string. The
// result points into `j` and must not outlive it.
const std::string* ComponentOf(const Json& j) {
  auto it = j.find("component");
  return it == j.end() ? nullptr : &it->get_ref<const std::string&>();
}

// Resolves a component reference once the tree is built.
void DeferComponent(std::string path, const TypeInfo* type, ApplyContext& ctx,
                    std::function<bool(const Component*)> fits,
                    std::function<void(Component*)> store) {
  Scene* scene = ctx.scene;
  // Captures by value, since the caller's arguments are gone when this runs. The TypeInfo pointer
  // stays good because the registry never moves its entries.
  ctx.Defer([=, path = std::move(path)] {
    SceneObject* o = scene ? scene->Find(path) : nullptr;
    if (!o) throw FieldError("no object \"" + path + "\" in this scene");
    // The first match in the object's component order wins when several would do. `type` is the
    // type asked for in the file and `fits` tests the field's C++ type; both must agree.
    // Components that are no longer alive, or whose object is being destroyed, are passed over,
    // and if none is left the error below is thrown.
    for (auto& c : o->Components())
      if (type->IsInstance(c.get()) && fits(c.get()) && !o->IsDestroying() && c->IsAlive()) {
        store(c.get());
        return;
      }
    throw FieldError("object \"" + path + "\" has no " + type->Name() + " component");
  });
}

void CheckComponentTarget(const std::string& path, const TypeInfo& type, const CheckContext& ctx) {
  // Has to run first: it throws when there is no object list, which the next line uses without a
  // test.
  CheckTarget(path, ctx);
  if (!ctx.objects->HasComponent(path, type))
    throw FieldError("object \"" + path + "\" has no " + type.Name() + " component");
}
}  // namespace

void CheckEnumDom(const simdjson::dom::element& j, std::type_index e, const CheckContext& ctx) {
  // Null for an enum that is not registered. Both quick tests are then skipped, and CheckEnum
  // throws the error for it.
  const EnumInfo* info = ctx.registry.FindEnum(e);
  if (info && IsDomInteger(j)) return;
  if (info && j.is_string()) {
    const std::string_view name(j);
    for (auto& [n, value] : info->values)
      if (n == name) return;
  }
  CheckEnum(JsonDom::ToJson(j), e, ctx);
}

int64_t EnumValueDom(const simdjson::dom::element& j, std::type_index e, const ApplyContext& ctx) {
  // An integer is taken as it is, without looking for an enumerator of that value.
  if (IsDomInteger(j)) return DomAs<int64_t>(j);
  const std::string_view name(j);
  // Uses the enum's entry without a null test, since the check has refused enums that are not
  // registered. If a name is listed twice, the first one counts.
  for (auto& [n, value] : ctx.registry.FindEnum(e)->values)
    if (n == name) return value;
  return 0;
}

void CheckComponentRefDom(const simdjson::dom::element& j, std::type_index t,
                          const CheckContext& ctx) {
  if (j.is_null()) return;
  std::string_view path, component;
  if (!DomRef(j, true, path, &component)) return CheckComponentRef(JsonDom::ToJson(j), t, ctx);
  const std::string name(component);
  // A view that DomRef never set has null data, which tells an absent "component" from a given
  // one. `name` is a local copy because RequestedType takes a pointer to a string.
  const TypeInfo* type = RequestedType(component.data() ? &name : nullptr, t, ctx.registry);
  CheckComponentTarget(std::string(path), *type, ctx);
}

void DeferComponentRefDom(const simdjson::dom::element& j, std::type_index t, ApplyContext& ctx,
                          std::function<bool(const Component*)> fits,
                          std::function<void(Component*)> store) {
  // Null is stored right away. No object has to exist for it, so there is nothing to wait for.
  if (j.is_null()) {
    store(nullptr);
    return;
  }
  std::string_view path, component;
  DomRef(j, true, path, &component);
  const std::string name(component);
  // The type is settled now, and only the search for the object waits for the tree.
  const TypeInfo* type = RequestedType(component.data() ? &name : nullptr, t, ctx.registry);
  DeferComponent(std::string(path), type, ctx, std::move(fits), std::move(store));
}

void CheckEnum(const Json& j, std::type_index e, const CheckContext& ctx) {
  const EnumInfo* info = ctx.registry.FindEnum(e);
  // Comes first because the later tests and the final message read the enum's list of values.
  if (!info) throw FieldError("enum type " + ctx.registry.NameOf(e) + " is not registered");
  if (j.is_number_integer()) return;
  if (j.is_string())
    for (auto& [name, value] : info->values)
      if (name == j.get_ref<const std::string&>()) return;
  throw FieldError("expected one of " + info->ValueNames() + " or an integer");
}

int64_t EnumValue(const Json& j, std::type_index e, const ApplyContext& ctx) {
  // Also the reason why the loop below may read `j` as a string: after the check, a value that is
  // not an integer is the name of an enumerator.
  if (j.is_number_integer()) return j.get<int64_t>();
  for (auto& [name, value] : ctx.registry.FindEnum(e)->values)
    if (name == j.get_ref<const std::string&>()) return value;
  return 0;
}

void CheckComponentRef(const Json& j, std::type_index t, const CheckContext& ctx) {
  if (j.is_null()) return;
  // Throws unless the shape is right, so ComponentOf can read the "component" key without a type
  // test.
  std::string path = RefPath(j, true);
  const TypeInfo* type = RequestedType(ComponentOf(j), t, ctx.registry);
  CheckComponentTarget(path, *type, ctx);
}

void DeferComponentRef(const Json& j, std::type_index t, ApplyContext& ctx,
                       std::function<bool(const Component*)> fits,
                       std::function<void(Component*)> store) {
  // Has to come before the "ref" key is read, since null has no keys. `store` then gets a null
  // component and clears the field.
  if (j.is_null()) {
    store(nullptr);
    return;
  }
  const TypeInfo* type = RequestedType(ComponentOf(j), t, ctx.registry);
  DeferComponent(j["ref"].get<std::string>(), type, ctx, std::move(fits), std::move(store));
}

void CheckAssetRef(const Json& j, std::type_index t, const CheckContext& ctx,
                   bool (*fits)(const DataAsset*)) {
  if (j.is_null()) return;
  if (!j.is_string()) throw FieldError("expected a data asset name or null");
  const std::string& name = j.get_ref<const std::string&>();
  std::shared_ptr<const DataAsset> asset;
  try {
    // The asset is loaded during the check, so that a missing name, a load error or a wrong type
    // is reported against this field.
    asset = Assets::LoadAsset(name, ctx.registry);
  } catch (const AssetError& e) {
    throw FieldError(e.what());
  }
  if (!asset) throw FieldError("no data asset named \"" + name + "\"");
  // Loading by name says nothing about the type. A field of one data asset type given the name of
  // another gets both type names in the error.
  if (!fits(asset.get()))
    throw FieldError("data asset \"" + name + "\" is a " + asset->TypeName() + ", not a " +
                     ctx.registry.NameOf(t));
}

std::shared_ptr<const DataAsset> LoadAssetRef(const Json& j) {
  return j.is_null() ? nullptr : Assets::LoadAsset(j.get<std::string>());
}

void CheckResource(const Json& j, std::type_index r, const CheckContext& ctx) {
  // Tested even when the value is null, so a field whose resource type has no loader is refused
  // whatever the file says.
  if (!ctx.registry.FindResource(r))
    throw FieldError("no loader registered for " + ctx.registry.NameOf(r));
  if (!j.is_null() && !j.is_string())
    throw FieldError("expected a " + ctx.registry.NameOf(r) + " name or null");
}

std::shared_ptr<const void> LoadResource(const Json& j, std::type_index r,
                                         const ApplyContext& ctx) {
  if (j.is_null()) return nullptr;
  const ResourceInfo* info = ctx.registry.FindResource(r);
  // The check could not run the loader, which belongs to the main thread, so an unknown name is
  // found only here and throws while values are being applied.
  auto res = info->load(j.get<std::string>());
  if (!res) throw FieldError("no " + info->name + " named \"" + j.get<std::string>() + "\"");
  return res;
}

void CheckRecord(const Json& j, std::type_index s, const CheckContext& ctx) {
  const TypeInfo* info = ctx.registry.Find(s);
  // A C++ type registered as a component or data asset does not count as a record.
  if (!info || info->Kind() != TypeKind::Record)
    throw FieldError("record type " + ctx.registry.NameOf(s) + " is not registered");
  if (!j.is_object()) throw FieldError("expected an object (" + info->Name() + ")");
  for (auto& [key, value] : j.items()) {
    // Inherited fields are accepted too. Only keys present in the file are checked, so a record
    // may leave fields out.
    const FieldInfo* f = info->FindField(key);
    if (!f) throw FieldError(info->Name() + " has no field \"" + key + "\"");
    try {
      f->type->Check(value, ctx);
    } catch (const FieldError& e) {
      // Adds the field name on the way out. For field x in the third record of a list, ".x" is
      // added here first and "[2]" then by SequenceValue.
      throw e.Inside("." + key);
    }
  }
}

void ApplyRecord(void* dst, const Json& j, std::type_index s, ApplyContext& ctx) {
  const TypeInfo* info = ctx.registry.Find(s);
  // The looked-up field is used without a null test, because CheckRecord has refused unknown keys.
  // Fields the file leaves out keep the value they have in `dst`. nlohmann objects are sorted by
  // key, so fields are applied in that order and not in the order of the file.
  for (auto& [key, value] : j.items()) info->FindField(key)->apply(dst, value, ctx);
}

bool IsDomArray(const simdjson::dom::element& j, long n, size_t& size) {
  if (!j.is_array()) return false;
  // Set for any array, even one of the wrong length, and left untouched when the value is no
  // array.
  size = simdjson::dom::array(j).size();
  return n < 0 || size == static_cast<size_t>(n);
}

// Takes a function pointer and a user pointer so that the templates in ValueTraits.h can loop over
// an array with simdjson's element only declared there. An exception thrown by `fn` ends the loop
// and reaches the caller.
void ForEachDom(const Dom& array, void (*fn)(void* user, size_t i, const Dom& e), void* user) {
  size_t i = 0;
  for (Dom e : simdjson::dom::array(array)) fn(user, i++, e);
}

void CheckArray(const Json& j, long n) {
  if (!j.is_array())
    throw FieldError(n < 0 ? "expected an array"
                           : "expected an array of " + std::to_string(n) + " values");
  // A negative n skips the length test. With n = 3 and two elements the message reads "expected an
  // array of 3 values, found 2".
  if (n >= 0 && j.size() != static_cast<size_t>(n))
    throw FieldError("expected an array of " + std::to_string(n) + " values, found " +
                     std::to_string(j.size()));
}

}  // namespace engine::detail
