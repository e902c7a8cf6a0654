#pragma once
// Stores a value into a field only when it differs; true when it stored it.
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"
#include "ui/DefaultEquality.h"

namespace dino {

class SetPropertyUtility {
 public:
  template <class T>
  static bool SetStruct(T& currentValue, const T& newValue) {
    if (DefaultEquals(currentValue, newValue)) return false;
    currentValue = newValue;
    return true;
  }

  // References: two absent values are equal, else identity decides; other
  // class types use their own equality.
  template <class T>
  static bool SetClass(T& currentValue, const T& newValue) {
    if constexpr (IsReference<T>::value) {
      const bool curNull = !static_cast<bool>(currentValue);
      const bool newNull = !static_cast<bool>(newValue);
      if (curNull && newNull) return false;
      if (!curNull && !newNull && Address(currentValue) == Address(newValue)) return false;
    } else {
      if (currentValue == newValue) return false;
    }
    currentValue = newValue;
    return true;
  }

 private:
  template <class T>
  struct IsReference : std::is_pointer<T> {};
  template <class U>
  struct IsReference<engine::Ref<U>> : std::true_type {};
  template <class U>
  struct IsReference<std::shared_ptr<U>> : std::true_type {};
  template <class U>
  static const void* Address(U* p) {
    return p;
  }
  template <class U>
  static const void* Address(const engine::Ref<U>& r) {
    return r.Get();
  }
  template <class U>
  static const void* Address(const std::shared_ptr<U>& p) {
    return p.get();
  }
};

}  // namespace dino
