#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/SceneHost.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::Component() = default;

Component::~Component() { StopAllRoutines(); }

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

const std::string& Component::Name() const {
  static const std::string none;
  return owner_ ? owner_->Name() : none;
}

Runtime* Component::GetRuntime() const { return owner_ ? &owner_->GetRuntime() : nullptr; }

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
  SceneHost& host = owner_->Host();
  if (enabled) {
    live_ = true;
    host.OnComponentLive(this);
    try {
      OnEnable();
    } catch (const std::exception& e) {
      SceneHost::ReportException(this, "OnEnable", &e);
    }
  } else {
    live_ = false;
    StopAllRoutines();
    host.OnComponentDead(this);
    try {
      OnDisable();
    } catch (const std::exception& e) {
      SceneHost::ReportException(this, "OnDisable", &e);
    }
  }
}

}  // namespace engine
