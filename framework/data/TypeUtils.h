#pragma once
// Loose conversion of untyped values (std::any; an empty one is null) into a
// type described at run time or known at compile time. Failures give the
// type's default value.
#include <any>
#include <optional>

#include "data/TypeDescriptor.h"

namespace dino {

class TypeUtils {
 public:
  TypeUtils() = delete;

  // Rules in order: bytes -> empty bytes; null -> default; same type ->
  // unchanged; optional -> the underlying conversion; not a list -> the
  // primitive conversion; list -> `Value` as text split at every ",", each
  // piece converted by this same operation. Any failure -> default.
  static std::any ConvertValue(const std::any& Value, const TypeDescriptor& newType);

  // null -> T's empty value; else the primitive conversion to T (to the
  // underlying type of an optional); any failure -> T's empty value.
  template <class T>
  static T ConvertValue(const std::any& Value);

 private:
  template <class T>
  struct Underlying {
    using Type = T;
  };
  template <class U>
  struct Underlying<std::optional<U>> {
    using Type = U;
  };
};

template <class T>
T TypeUtils::ConvertValue(const std::any& Value) {
  if (!Value.has_value()) return T{};
  try {
    using U = typename Underlying<T>::Type;
    return T(std::any_cast<U>(TypeDescriptor::Of<U>().FromPrimitive(Value)));
  } catch (...) {
    return T{};
  }
}

}  // namespace dino
