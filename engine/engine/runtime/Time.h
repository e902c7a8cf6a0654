#pragma once
// Frame duration and time since start, of the running runtime. Process-wide,
// the clock of whichever runtime steps a frame now; a component that keeps its
// own runtime can ask it (GetRuntime()->DeltaTime()) instead.
#include <cstdint>

namespace engine {

class Time {
 public:
  // Duration of the current frame in seconds.
  static float DeltaTime();
  static uint64_t FrameCount();
};

}  // namespace engine
