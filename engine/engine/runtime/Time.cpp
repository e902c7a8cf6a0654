/*
 * Forwards to the runtime current at the call, answering zero when none is current.
 */
#include "engine/runtime/Time.h"

#include "engine/runtime/Runtime.h"

namespace engine {

float Time::DeltaTime() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->DeltaTime() : 0.f;
}

uint64_t Time::FrameCount() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->FrameCount() : 0;
}

}  // namespace engine
