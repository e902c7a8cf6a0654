// Component's routine members: they live with the routines, which stand on the
// scene graph, so the scene graph itself never names a routine.
#include <algorithm>

#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace engine {

RoutineHandle Component::StartRoutine(Routine routine) { return routine.Start(*this); }

void Component::StopRoutine(const RoutineHandle& routine) {
  if (routine) routine->Stop();
}

void Component::StopAllRoutines() {
  if (routines_.empty()) return;  // most components never start one
  auto copy = std::move(routines_);
  routines_.clear();
  for (auto& r : copy) r->Stop();
}

size_t Component::RunningRoutineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const RoutineHandle& r) { return !r->IsDone(); }));
}

}  // namespace engine
