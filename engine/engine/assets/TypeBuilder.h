/*
 * Records how to set members and call methods on objects known only as void*. Each registration
 * call wraps a member pointer in type-erased closures and appends them under a name to the
 * TypeInfo, which is the only state the builder touches. When a closure runs, SelfAs turns the
 * void* back into the registered class, and then a ValueType writes the value or ArgValue picks
 * the argument. Mistakes in registration surface early, as a failed static_assert or a
 * std::logic_error for a repeated name.
 */
#pragma once
// Fluent registration of one type's base, fields, properties and methods:
//   reg.Component<Image>("Image").Base<Graphic>().Field("sprite", &Image::sprite);
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/assets/DataAsset.h"
#include "engine/assets/TypeInfo.h"
#include "engine/assets/ValueTraits.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace detail {
// `self` as the registered class C (see FieldInfo). Callers pass what the
// type made, or one derived from it; a scene's every field comes through
// here, so only checked builds check.
template <class C>
C* SelfAs(void* self) {
  // The void* must have been made from a Component* or a DataAsset* for those families, and from a
  // C* otherwise. Casting back through the same base lets the compiler adjust the address when
  // that base is not at the start of C.
  C* c;
  if constexpr (std::is_base_of_v<Component, C>) {
    c = static_cast<C*>(static_cast<Component*>(self));
#ifndef NDEBUG
    if (!dynamic_cast<C*>(static_cast<Component*>(self))) c = nullptr;
#endif
  } else if constexpr (std::is_base_of_v<DataAsset, C>) {
    c = static_cast<C*>(static_cast<DataAsset*>(self));
#ifndef NDEBUG
    if (!dynamic_cast<C*>(static_cast<DataAsset*>(self))) c = nullptr;
#endif
  } else {
    c = static_cast<C*>(self);
  }
  // With NDEBUG only a null `self` gets here as null; checked builds also catch an object of the
  // wrong class.
  if (!c) throw std::logic_error("registered member used on an object of another type");
  return c;
}

// Const and reference are stripped first, so `const std::string&` counts as String. Other types
// must match exactly: double or long stops the build instead of being converted.
template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, int>)
    return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>)
    return ArgKind::String;
  else if constexpr (std::is_same_v<D, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, SceneObject*> || std::is_same_v<D, Ref<SceneObject>>)
    return ArgKind::Object;
  else
    static_assert(sizeof(A) == 0,
                  "method arguments: int, float, std::string, bool or SceneObject*");
}

// The parentheses around stringValue and objectValue make decltype(auto) return a const reference
// into `a`, which avoids a copy; the scalars come back by value. The branches must stay in step
// with ArgKindOf, since the kind recorded there tells which member is read here.
template <class A>
decltype(auto) ArgValue(const CallArgument& a) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, int>)
    return a.intValue;
  else if constexpr (std::is_same_v<D, float>)
    return a.floatValue;
  else if constexpr (std::is_same_v<D, std::string>)
    return (a.stringValue);
  else if constexpr (std::is_same_v<D, bool>)
    return a.boolValue;
  else if constexpr (std::is_same_v<D, SceneObject*>)
    return a.objectValue.Get();
  else
    return (a.objectValue);
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

  // Fields of B are inherited; B is looked up when first needed, so the
  // order of registration does not matter.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    // Holds one base only, so a second call replaces the first.
    info_->base_ = std::type_index(typeid(B));
    return *this;
  }

  // A designer-set data member, of T or one of its bases.
  template <class B, class M>
  TypeBuilder& Field(const std::string& name, M B::*member) {
    // For a member inherited from a base, `&T::member` has the base's type, so B is deduced as
    // that base and may differ from T.
    static_assert(std::is_base_of_v<B, T>);
    static_assert(!std::is_same_v<M, std::vector<bool>>, "use std::vector<int> for flags");
    const ValueType* vt = &ValueTypeOf<M>();
    // Two closures do the same job for the two JSON libraries, and both write straight into the
    // object's member.
    Add(
        name, vt,
        [member, vt](void* self, const nlohmann::json& j, ApplyContext& ctx) {
          T* t = detail::SelfAs<T>(self);
          vt->Apply(&(static_cast<B*>(t)->*member), j, ctx);
        },
        [member, vt](void* self, const simdjson::dom::element& e, ApplyContext& ctx) {
          T* t = detail::SelfAs<T>(self);
          vt->ApplyDom(&(static_cast<B*>(t)->*member), e, ctx);
        });
    return *this;
  }

  // A value set through a setter (so the class sees the change), e.g.
  // Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition).
  template <class B, class G, class S>
  TypeBuilder& Property(const std::string& name, G (B::*get)() const, void (B::*set)(S)) {
    static_assert(std::is_base_of_v<B, T>);
    using M = std::remove_cvref_t<G>;
    static_assert(std::is_convertible_v<M, std::remove_cvref_t<S>>);
    // The closures work on a local copy, which is gone once they return. A type that Defers would
    // be written after that, so it is refused here, at registration.
    const ValueType* vt = &ValueTypeOf<M>();
    if (vt->Defers())
      throw std::logic_error("property \"" + name + "\" of " + info_->Name() +
                             ": references must be plain fields");
    Add(
        name, vt,
        [get, set, vt](void* self, const nlohmann::json& j, ApplyContext& ctx) {
          B* b = detail::SelfAs<T>(self);
          // Starting from the current value means that whatever Apply leaves untouched goes back
          // through the setter unchanged. If Apply throws, the setter is not called.
          M value = (b->*get)();
          vt->Apply(&value, j, ctx);
          (b->*set)(value);
        },
        [get, set, vt](void* self, const simdjson::dom::element& e, ApplyContext& ctx) {
          B* b = detail::SelfAs<T>(self);
          M value = (b->*get)();
          vt->ApplyDom(&value, e, ctx);
          (b->*set)(value);
        });
    return *this;
  }

  // A method a scene file can call (PersistentCalls): no argument or one of
  // int, float, std::string, bool, SceneObject*. A result is ignored.
  template <class B, class R>
  TypeBuilder& Method(const std::string& name, R (B::*m)()) {
    return AddMethod(name, ArgKind::None,
                     [m](void* self, const CallArgument&) { (detail::SelfAs<T>(self)->*m)(); });
  }
  // A is deduced from the method's signature and fixes both the recorded kind and the member
  // ArgValue reads, so the two cannot disagree.
  template <class B, class R, class A>
  TypeBuilder& Method(const std::string& name, R (B::*m)(A)) {
    return AddMethod(name, detail::ArgKindOf<A>(), [m](void* self, const CallArgument& a) {
      (detail::SelfAs<T>(self)->*m)(detail::ArgValue<A>(a));
    });
  }
  // Const methods need their own overload because their pointer type differs; only the form
  // without an argument is covered.
  template <class B, class R>
  TypeBuilder& Method(const std::string& name, R (B::*m)() const) {
    return AddMethod(name, ArgKind::None,
                     [m](void* self, const CallArgument&) { (detail::SelfAs<T>(self)->*m)(); });
  }

  TypeInfo& Info() const { return *info_; }

 private:
  void Add(const std::string& name, const ValueType* vt,
           std::function<void(void*, const nlohmann::json&, ApplyContext&)> apply,
           std::function<void(void*, const simdjson::dom::element&, ApplyContext&)> applyDom) {
    // Looks only at this type's own fields, so a name also used by a base is not caught here. The
    // check comes before the append, so a throw leaves the list as it was.
    for (auto& f : info_->fields_)
      if (f.name == name)
        throw std::logic_error(info_->Name() + ": field \"" + name + "\" registered twice");
    info_->fields_.push_back(FieldInfo{name, vt, std::move(apply), std::move(applyDom)});
  }
  TypeBuilder& AddMethod(const std::string& name, ArgKind kind,
                         std::function<void(void*, const CallArgument&)> fn) {
    // Instantiated only when Method is used, so builders for data assets still compile as long as
    // they register no methods.
    static_assert(std::is_base_of_v<Component, T>, "methods are for components");
    for (auto& m : info_->methods_)
      if (m.name == name)
        throw std::logic_error(info_->Name() + ": method \"" + name + "\" registered twice");
    info_->methods_.push_back(MethodInfo{name, kind, std::move(fn)});
    return *this;
  }

  // Not owned. The closures do not capture it or the builder, so the builder can be a temporary
  // that ends with the registration chain.
  TypeInfo* info_;
};

}  // namespace engine
