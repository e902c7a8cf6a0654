/*
 * Picks, at compile time, the ValueType object that checks a JSON value and stores it into a field
 * of a given C++ type. ValueTypeOf tests the field type against an ordered list of cases and
 * returns either a shared plain reader or a static instance of one of the class templates here.
 * Those templates add the casts to the real C++ type and pass the rest, with a type_index, to the
 * plain functions declared first. Each Apply relies on the matching Check having accepted the
 * value, and references are stored only when the deferred work runs.
 */
#pragma once
// Which ValueType reads a C++ field type: ValueTypeOf<M>(). Supported:
// int, float, double, bool, std::string, registered enums, glm::vec2/3/4,
// Color, Ref<SceneObject>, Ref<T> of a component type, shared_ptr<const T>
// of a data asset type, SpriteHandle, shared_ptr<const R> of a registered
// resource type, std::vector and std::array of these, registered records and
// PersistentCalls (and classes derived from it). The type-independent work lives in ValueTypes.cpp.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/ApplyContext.h"
#include "engine/assets/CheckContext.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldError.h"
#include "engine/assets/PersistentCalls.h"
#include "engine/assets/ValueType.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/Sprite.h"

namespace engine {

class SceneObject;

namespace detail {

using Json = nlohmann::json;

// Plain values.
const ValueType& IntValueType();
const ValueType& FloatValueType();
const ValueType& DoubleValueType();
const ValueType& BoolValueType();
const ValueType& StringValueType();
const ValueType& ColorValueType();
// n is 2 or 3; any other number gives the reader for four components.
const ValueType& VecValueType(int n);
const ValueType& ObjectRefValueType();
const ValueType& SpriteValueType();
const ValueType& CallsValueType();

using Dom = simdjson::dom::element;

// The value functions presume that the check has passed: they use the enum's registry entry
// without testing it for null.
void CheckEnum(const Json& j, std::type_index e, const CheckContext& ctx);
int64_t EnumValue(const Json& j, std::type_index e, const ApplyContext& ctx);
void CheckEnumDom(const Dom& j, std::type_index e, const CheckContext& ctx);
int64_t EnumValueDom(const Dom& j, std::type_index e, const ApplyContext& ctx);

// The check accepts null, and otherwise wants an existing object that holds a component of the
// requested type.
void CheckComponentRef(const Json& j, std::type_index t, const CheckContext& ctx);
// Calls `store` with the component once the tree is built (null for null).
void DeferComponentRef(const Json& j, std::type_index t, ApplyContext& ctx,
                       std::function<bool(const Component*)> fits,
                       std::function<void(Component*)> store);
void CheckComponentRefDom(const Dom& j, std::type_index t, const CheckContext& ctx);
void DeferComponentRefDom(const Dom& j, std::type_index t, ApplyContext& ctx,
                          std::function<bool(const Component*)> fits,
                          std::function<void(Component*)> store);

// Here `fits` is a plain function pointer because it is called before the check returns. The
// component functions take std::function, since theirs is kept until the tree is built.
void CheckAssetRef(const Json& j, std::type_index t, const CheckContext& ctx,
                   bool (*fits)(const DataAsset*));
std::shared_ptr<const DataAsset> LoadAssetRef(const Json& j);

// The check covers only the registration and the JSON shape. Whether a resource of that name
// exists shows when LoadResource calls the loader, which throws FieldError if it does not.
void CheckResource(const Json& j, std::type_index r, const CheckContext& ctx);
std::shared_ptr<const void> LoadResource(const Json& j, std::type_index r, const ApplyContext& ctx);

// `dst` must point at an object of the C++ type that `s` names, as the registered field functions
// write straight into it.
void CheckRecord(const Json& j, std::type_index s, const CheckContext& ctx);
void ApplyRecord(void* dst, const Json& j, std::type_index s, ApplyContext& ctx);

// An array of `n` elements (n < 0: any length).
void CheckArray(const Json& j, long n);
// The same as a test; `size` is the array's.
bool IsDomArray(const Dom& j, long n, size_t& size);
// Calls `fn(user, i, element)` for each element of an array, in order.
void ForEachDom(const Dom& array, void (*fn)(void* user, size_t i, const Dom& e), void* user);

// Matches templates whose parameters are all types, such as std::vector. std::array also takes a
// size, so it needs IsStdArray below.
template <class T, template <class...> class Tmpl>
struct IsInstanceOf : std::false_type {};
template <template <class...> class Tmpl, class... A>
struct IsInstanceOf<Tmpl<A...>, Tmpl> : std::true_type {};

template <class T>
struct IsStdArray : std::false_type {};
template <class X, size_t N>
struct IsStdArray<std::array<X, N>> : std::true_type {};

// Matches only pointers to const: shared_ptr<const T> gives T as Element, while shared_ptr<T> does
// not match.
template <class T>
struct SharedConst : std::false_type {};
template <class T>
struct SharedConst<std::shared_ptr<const T>> : std::true_type {
  using Element = T;
};

template <class T>
struct RefOf : std::false_type {};
template <class T>
struct RefOf<Ref<T>> : std::true_type {
  using Element = T;
};

// The number is converted to E without a range test, so an integer from the file that equals no
// enumerator is stored as it stands.
template <class E>
class EnumValue_ final : public ValueType {
 public:
  void Check(const Json& j, const CheckContext& ctx) const override {
    CheckEnum(j, typeid(E), ctx);
  }
  void Apply(void* dst, const Json& j, ApplyContext& ctx) const override {
    *static_cast<E*>(dst) = static_cast<E>(EnumValue(j, typeid(E), ctx));
  }
  void CheckDom(const Dom& j, const CheckContext& ctx) const override {
    CheckEnumDom(j, typeid(E), ctx);
  }
  void ApplyDom(void* dst, const Dom& j, ApplyContext& ctx) const override {
    *static_cast<E*>(dst) = static_cast<E>(EnumValueDom(j, typeid(E), ctx));
  }
};

template <class T>
class ComponentRefValue final : public ValueType {
 public:
  void Check(const Json& j, const CheckContext& ctx) const override {
    CheckComponentRef(j, typeid(T), ctx);
  }
  // The closure keeps the address of the field, so the object that holds it must neither move nor
  // die before the deferred work runs. `fits` repeats the test against T itself, beside the
  // registry's test of the requested type.
  void Apply(void* dst, const Json& j, ApplyContext& ctx) const override {
    auto* ref = static_cast<Ref<T>*>(dst);
    DeferComponentRef(
        j, typeid(T), ctx, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
        [ref](Component* c) { *ref = Ref<T>(dynamic_cast<T*>(c)); });
  }
  void CheckDom(const Dom& j, const CheckContext& ctx) const override {
    CheckComponentRefDom(j, typeid(T), ctx);
  }
  void ApplyDom(void* dst, const Dom& j, ApplyContext& ctx) const override {
    auto* ref = static_cast<Ref<T>*>(dst);
    DeferComponentRefDom(
        j, typeid(T), ctx, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
        [ref](Component* c) { *ref = Ref<T>(dynamic_cast<T*>(c)); });
  }
  // Tells callers that the field is still unset when Apply returns.
  bool Defers() const override { return true; }
};

template <class T>
class AssetRefValue final : public ValueType {
 public:
  // The asset's dynamic type is tested against T, so an asset of a class derived from T is
  // accepted.
  void Check(const Json& j, const CheckContext& ctx) const override {
    CheckAssetRef(j, typeid(T), ctx,
                  [](const DataAsset* a) { return dynamic_cast<const T*>(a) != nullptr; });
  }
  // The dynamic cast gives null for a null reference, which clears the field.
  void Apply(void* dst, const Json& j, ApplyContext&) const override {
    *static_cast<std::shared_ptr<const T>*>(dst) =
        std::dynamic_pointer_cast<const T>(LoadAssetRef(j));
  }
};

template <class R>
class ResourceValue final : public ValueType {
 public:
  void Check(const Json& j, const CheckContext& ctx) const override {
    CheckResource(j, typeid(R), ctx);
  }
  // The static cast from const void is sound because TypeRegistry::Resource<R> files its loader
  // under typeid(R), and that loader returns a shared_ptr<const R>.
  void Apply(void* dst, const Json& j, ApplyContext& ctx) const override {
    *static_cast<std::shared_ptr<const R>*>(dst) =
        std::static_pointer_cast<const R>(LoadResource(j, typeid(R), ctx));
  }
};

// Has no DOM reading of its own, so a record in a scene file is first converted to a nlohmann
// value together with everything nested in it.
template <class S>
class RecordValue final : public ValueType {
 public:
  void Check(const Json& j, const CheckContext& ctx) const override {
    CheckRecord(j, typeid(S), ctx);
  }
  void Apply(void* dst, const Json& j, ApplyContext& ctx) const override {
    ApplyRecord(dst, j, typeid(S), ctx);
  }
  // A record may hold references; they are stored in place, never copied.
  bool Defers() const override { return true; }
};

// Declared ahead because SequenceValue and ValueTypeOf need each other: a vector<vector<int>>
// gives a sequence whose elements are again read by a sequence, and those by the int reader.
template <class X>
const ValueType& ValueTypeOf();

// A class derived from PersistentCalls (an event that also holds run-time
// listeners) reads as its calls.
template <class C>
class DerivedCallsValue final : public ValueType {
 public:
  void Check(const Json& j, const CheckContext& ctx) const override {
    CallsValueType().Check(j, ctx);
  }
  void Apply(void* dst, const Json& j, ApplyContext& ctx) const override {
    // The void pointer must go back to C* first. The PersistentCalls base may sit at an offset
    // inside C, and a direct cast from void* would miss that adjustment.
    CallsValueType().Apply(static_cast<PersistentCalls*>(static_cast<C*>(dst)), j, ctx);
  }
  bool Defers() const override { return CallsValueType().Defers(); }
};

// std::vector<X> (N < 0) or std::array<X, N>.
template <class C, class X, long N>
class SequenceValue final : public ValueType {
 public:
  void Check(const Json& j, const CheckContext& ctx) const override {
    // Must come first: it guarantees an array, of N elements when N is fixed, before the loop
    // indexes it.
    CheckArray(j, N);
    const ValueType& elem = ValueTypeOf<X>();
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        elem.Check(j[i], ctx);
      } catch (const FieldError& e) {
        // Adds the position, so a fault in the third element is reported with [2].
        throw e.Inside("[" + std::to_string(i) + "]");
      }
    }
  }
  void Apply(void* dst, const Json& j, ApplyContext& ctx) const override {
    auto& c = *static_cast<C*>(dst);
    // Old contents are dropped, so a list of two replaces a list of five entirely. The vector gets
    // its full size before any element is applied because deferred references keep the address of
    // their element, and later growth would move it. A std::array needs no reset: the checked
    // length means that each element is written.
    if constexpr (N < 0) c.assign(j.size(), X{});
    const ValueType& elem = ValueTypeOf<X>();
    for (size_t i = 0; i < j.size(); ++i) elem.Apply(&c[i], j[i], ctx);
  }
  void CheckDom(const Dom& j, const CheckContext& ctx) const override {
    size_t size = 0;
    // A value that is no array, or has the wrong length, goes to the default, where CheckArray
    // throws the message.
    if (!IsDomArray(j, N, size)) return ValueType::CheckDom(j, ctx);
    // The callback takes a plain void*, to which a pointer to const does not convert. The address
    // of this local pointer does, and it outlives the loop.
    const CheckContext* context = &ctx;
    ForEachDom(
        j,
        [](void* user, size_t i, const Dom& e) {
          try {
            ValueTypeOf<X>().CheckDom(e, **static_cast<const CheckContext**>(user));
          } catch (const FieldError& err) {
            throw err.Inside("[" + std::to_string(i) + "]");
          }
        },
        &context);
  }
  void ApplyDom(void* dst, const Dom& j, ApplyContext& ctx) const override {
    size_t size = 0;
    // Called for the size alone; CheckDom has already settled that the value is an array of
    // fitting length.
    IsDomArray(j, N, size);
    // The callback is a lambda without captures, so that it converts to a function pointer; what
    // it needs travels in this struct.
    struct Into {
      C* c;
      ApplyContext* ctx;
    } into{static_cast<C*>(dst), &ctx};
    if constexpr (N < 0) into.c->assign(size, X{});
    ForEachDom(
        j,
        [](void* user, size_t i, const Dom& e) {
          auto* in = static_cast<Into*>(user);
          ValueTypeOf<X>().ApplyDom(&(*in->c)[i], e, *in->ctx);
        },
        &into);
  }
  // A vector of references defers, a vector of int does not.
  bool Defers() const override { return ValueTypeOf<X>().Defers(); }
};

// The order of the cases matters where one type fits several. Static instances are made once per
// field type, on first use, so the returned reference stays good for the life of the program.
template <class X>
const ValueType& ValueTypeOf() {
  using M = std::remove_cv_t<X>;
  if constexpr (std::is_same_v<M, bool>) {
    return BoolValueType();
  } else if constexpr (std::is_same_v<M, int>) {
    return IntValueType();
  } else if constexpr (std::is_same_v<M, float>) {
    return FloatValueType();
  } else if constexpr (std::is_same_v<M, double>) {
    return DoubleValueType();
  } else if constexpr (std::is_same_v<M, std::string>) {
    return StringValueType();
  } else if constexpr (std::is_enum_v<M>) {
    static const EnumValue_<M> t;
    return t;
  } else if constexpr (std::is_same_v<M, glm::vec2>) {
    return VecValueType(2);
  } else if constexpr (std::is_same_v<M, glm::vec3>) {
    return VecValueType(3);
  } else if constexpr (std::is_same_v<M, glm::vec4>) {
    return VecValueType(4);
  } else if constexpr (std::is_same_v<M, Color>) {
    return ColorValueType();
  } else if constexpr (std::is_same_v<M, PersistentCalls>) {
    // The exact type is tested first because is_base_of also holds for a class and itself.
    return CallsValueType();
  } else if constexpr (std::is_base_of_v<PersistentCalls, M>) {
    static const DerivedCallsValue<M> t;
    return t;
  } else if constexpr (std::is_same_v<M, Ref<SceneObject>>) {
    // Must precede the general Ref<T> case, which is for component types only.
    return ObjectRefValueType();
  } else if constexpr (RefOf<M>::value) {
    using T = typename RefOf<M>::Element;
    static_assert(std::is_base_of_v<Component, T>, "Ref<T> fields need a component type T");
    static const ComponentRefValue<T> t;
    return t;
  } else if constexpr (std::is_same_v<M, SpriteHandle>) {
    return SpriteValueType();
  } else if constexpr (SharedConst<M>::value) {
    using T = typename SharedConst<M>::Element;
    // Splits shared_ptr<const T> by its pointee: data assets load by asset name, and all others go
    // to the loader registered for T.
    if constexpr (std::is_base_of_v<DataAsset, T>) {
      static const AssetRefValue<T> t;
      return t;
    } else {
      static const ResourceValue<T> t;
      return t;
    }
  } else if constexpr (IsInstanceOf<M, std::vector>::value) {
    using E = typename M::value_type;
    // -1 stands for any length and makes Apply resize the vector.
    static const SequenceValue<M, E, -1> t;
    return t;
  } else if constexpr (IsStdArray<M>::value) {
    using E = typename M::value_type;
    static const SequenceValue<M, E, static_cast<long>(std::tuple_size_v<M>)> t;
    return t;
  } else {
    // Types that match nothing above stop here: an unsigned field fails to compile. A
    // default-constructible class compiles, and whether it is registered as a record is tested
    // only when Check runs.
    static_assert(std::is_class_v<M> && std::is_default_constructible_v<M>,
                  "unsupported field type: register it as a record or a resource");
    static const RecordValue<M> t;
    return t;
  }
}

}  // namespace detail

using detail::ValueTypeOf;

}  // namespace engine
