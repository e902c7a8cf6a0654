#include "engine/core/Component.h"

#include <cxxabi.h>
#include <algorithm>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
  for (auto& r : routines_) r->Stop();
}

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

const std::string& Component::Name() const {
  static const std::string none;
  return owner_ ? owner_->Name() : none;
}

std::string Component::TypeName() const {
  // The C++ class name without its namespace.
  int status = 0;
  char* d = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
  std::string n = (status == 0 && d) ? d : typeid(*this).name();
  std::free(d);
  auto colon = n.rfind("::");
  return colon == std::string::npos ? n : n.substr(colon + 2);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || destroying_ || !owner_->ActiveInHierarchy()) return;
  Runtime* rt = Runtime::Current();
  if (enabled) {
    live_ = true;
    if (rt) rt->OnComponentLive(this);
    try {
      OnEnable();
    } catch (const std::exception& e) {
      Runtime::ReportException(this, "OnEnable", &e);
    }
  } else {
    live_ = false;
    StopAllRoutines();
    if (rt) rt->OnComponentDead(this);
    try {
      OnDisable();
    } catch (const std::exception& e) {
      Runtime::ReportException(this, "OnDisable", &e);
    }
  }
}

RoutineHandle Component::StartRoutine(Routine routine) { return routine.Start(*this); }

void Component::StopRoutine(const RoutineHandle& routine) {
  if (routine) routine->Stop();
}

void Component::StopAllRoutines() {
  auto copy = std::move(routines_);
  routines_.clear();
  for (auto& r : copy) r->Stop();
}

size_t Component::RunningRoutineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const RoutineHandle& r) { return !r->IsDone(); }));
}

}  // namespace engine
