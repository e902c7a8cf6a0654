#pragma once
// A value of any type, as change records carry it: bool, numbers, strings and
// object references compare by value (object references by identity).
#include <any>
#include <type_traits>
#include <typeinfo>

#include "ui/DefaultEquality.h"

namespace dino {

class BoxedValue {
 public:
  BoxedValue() = default;
  template <class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, BoxedValue>>>
  BoxedValue(T value)
      : value_(std::decay_t<T>(std::move(value))), equals_(&EqualsAs<std::decay_t<T>>) {}

  bool HasValue() const { return value_.has_value(); }
  const std::type_info& Type() const { return value_.type(); }
  template <class T>
  bool Is() const {
    return value_.type() == typeid(T);
  }
  // Null when it holds something else.
  template <class T>
  const T* As() const {
    return std::any_cast<T>(&value_);
  }
  // Throws std::bad_any_cast when it holds something else.
  template <class T>
  T Get() const {
    return std::any_cast<T>(value_);
  }

  // Same type and equal values; two empty boxes are equal.
  bool operator==(const BoxedValue& o) const {
    if (!HasValue() || !o.HasValue()) return HasValue() == o.HasValue();
    return value_.type() == o.value_.type() && equals_(value_, o.value_);
  }
  template <class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, BoxedValue>>>
  bool operator==(const T& v) const {
    const auto* mine = As<std::decay_t<T>>();
    return mine && DefaultEquals(*mine, v);
  }

 private:
  template <class T>
  static bool EqualsAs(const std::any& a, const std::any& b) {
    if constexpr (requires(const T& x) { x == x; })
      return DefaultEquals(*std::any_cast<T>(&a), *std::any_cast<T>(&b));
    else
      return false;
  }

  std::any value_;
  bool (*equals_)(const std::any&, const std::any&) = nullptr;
};

}  // namespace dino
