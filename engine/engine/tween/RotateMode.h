#pragma once
// How a rotation tween reads its goal angle.
#include <cstdint>

namespace engine {

enum class RotateMode : uint8_t {
  Fast,           // the shortest way round; ends on the goal as given
  FastBeyond360,  // the goal taken literally: 0 -> 720 turns twice
};

}  // namespace engine
