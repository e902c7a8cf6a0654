#pragma once
// The equality a property setter uses to tell a real change from a repeat:
// the type's own ==, exact for floating point with two NaNs counting as equal.
#include <cmath>
#include <type_traits>

namespace dino {

template <class T>
bool DefaultEquals(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>)
    return a == b || (std::isnan(a) && std::isnan(b));
  else
    return a == b;
}

}  // namespace dino
