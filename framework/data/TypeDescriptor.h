#pragma once
// A small runtime description of a C++ type for TypeUtils::ConvertValue: its
// full name, how to make its default value, how to convert a primitive into
// it, and for optionals and lists the type they wrap.
//
// Names: bool, int8..int64, uint8..uint64, float, double, string, DateTime,
// bytes, optional<E>, List<E>; other (record) types their declared class name.
#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "data/Bytes.h"
#include "data/DateTime.h"
#include "data/PrimitiveConversion.h"
#include "engine/core/TypeNames.h"

namespace dino {

class TypeDescriptor {
 public:
  template <class T>
  static const TypeDescriptor& Of();

  const std::string& FullName() const { return fullName_; }
  std::type_index Id() const { return id_; }
  bool IsByteArray() const { return id_ == std::type_index(typeid(Bytes)); }
  // The wrapped type of an optional; null for any other type.
  const TypeDescriptor* Underlying() const { return underlying_; }
  // Judged by the full name: "List<...>" with one type argument.
  bool IsGenericList() const;
  // The element type of a list; null for any other type.
  const TypeDescriptor* ElementType() const { return element_; }

  // A default-constructed value: 0, false, empty text, a new record.
  std::any Default() const { return makeDefault_(); }
  // The general primitive conversion into this type; throws when it can't.
  std::any FromPrimitive(const std::any& value) const { return fromPrimitive_(value); }
  // Lists only: appends `element` (a value of the element type).
  void Append(std::any& list, const std::any& element) const { append_(list, element); }

 private:
  TypeDescriptor() : id_(typeid(void)) {}
  template <class T>
  static TypeDescriptor Make();
  [[noreturn]] static void NoConversion(const std::string& to);

  template <class T>
  struct Shape {
    static constexpr bool optional = false, list = false;
  };
  template <class U>
  struct Shape<std::optional<U>> {
    static constexpr bool optional = true, list = false;
    using Inner = U;
  };
  template <class E>
  struct Shape<std::vector<E>> {
    static constexpr bool optional = false, list = !std::is_same_v<E, uint8_t>;
    using Inner = E;
  };

  template <class T>
  static std::string PrimitiveName();
  template <class T>
  static T Convert(const std::any& value);

  std::string fullName_;
  std::type_index id_;
  const TypeDescriptor* underlying_ = nullptr;
  const TypeDescriptor* element_ = nullptr;
  std::function<std::any()> makeDefault_;
  std::function<std::any(const std::any&)> fromPrimitive_;
  std::function<void(std::any&, const std::any&)> append_;
};

template <class T>
const TypeDescriptor& TypeDescriptor::Of() {
  static const TypeDescriptor descriptor = Make<T>();
  return descriptor;
}

template <class T>
std::string TypeDescriptor::PrimitiveName() {
  if constexpr (std::is_same_v<T, bool>)
    return "bool";
  else if constexpr (std::is_integral_v<T>)
    return std::string(std::is_signed_v<T> ? "int" : "uint") + std::to_string(sizeof(T) * 8);
  else if constexpr (std::is_same_v<T, float>)
    return "float";
  else if constexpr (std::is_same_v<T, double>)
    return "double";
  else if constexpr (std::is_same_v<T, std::string>)
    return "string";
  else if constexpr (std::is_same_v<T, DateTime>)
    return "DateTime";
  else if constexpr (std::is_same_v<T, Bytes>)
    return "bytes";
  else
    return engine::TypeNames::ClassName(typeid(T));
}

// The general primitive conversion into T.
template <class T>
T TypeDescriptor::Convert(const std::any& value) {
  if (const T* same = std::any_cast<T>(&value)) return *same;
  constexpr bool primitive =
      std::is_arithmetic_v<T> || std::is_same_v<T, std::string> || std::is_same_v<T, DateTime>;
  if constexpr (!primitive) {
    NoConversion(PrimitiveName<T>());
  } else {
    auto p = PrimitiveConversion::From(value);
    if (!p) NoConversion(PrimitiveName<T>());
    if constexpr (std::is_same_v<T, bool>)
      return PrimitiveConversion::ToBool(*p);
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
      return static_cast<T>(PrimitiveConversion::ToSigned(*p, std::numeric_limits<T>::min(),
                                                          std::numeric_limits<T>::max()));
    else if constexpr (std::is_integral_v<T>)
      return static_cast<T>(PrimitiveConversion::ToUnsigned(*p, std::numeric_limits<T>::max()));
    else if constexpr (std::is_floating_point_v<T>)
      return static_cast<T>(PrimitiveConversion::ToDouble(*p));
    else if constexpr (std::is_same_v<T, std::string>)
      return PrimitiveConversion::ToText(*p);
    else
      return PrimitiveConversion::ToDateTime(*p);
  }
}

template <class T>
TypeDescriptor TypeDescriptor::Make() {
  static_assert(std::is_default_constructible_v<T>, "described types need a default value");
  TypeDescriptor d;
  d.id_ = std::type_index(typeid(T));
  d.makeDefault_ = [] { return std::any(T{}); };
  using S = Shape<T>;
  if constexpr (S::optional) {
    using U = typename S::Inner;
    d.underlying_ = &Of<U>();
    d.fullName_ = "optional<" + d.underlying_->FullName() + ">";
    d.fromPrimitive_ = [](const std::any& v) { return std::any(T(Convert<U>(v))); };
  } else if constexpr (S::list) {
    using E = typename S::Inner;
    d.element_ = &Of<E>();
    d.fullName_ = "List<" + d.element_->FullName() + ">";
    d.fromPrimitive_ = [](const std::any& v) -> std::any {
      if (std::any_cast<T>(&v)) return v;
      NoConversion(Of<T>().FullName());
    };
    d.append_ = [](std::any& list, const std::any& element) {
      std::any_cast<T&>(list).push_back(std::any_cast<const E&>(element));
    };
  } else {
    d.fullName_ = PrimitiveName<T>();
    d.fromPrimitive_ = [](const std::any& v) { return std::any(Convert<T>(v)); };
  }
  return d;
}

}  // namespace dino
