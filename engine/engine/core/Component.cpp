/*
 * Links a component to its owner and switches it on and off at run time. Exceptions derived from
 * std::exception that a hook throws are reported, not passed on.
 */
#include "engine/core/Component.h"

#include <typeinfo>

#include "engine/core/SceneHost.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeNames.h"

namespace engine {

Component::Component() = default;

Component::~Component() { StopAllRoutines(); }

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

const std::string& Component::Name() const {
  static const std::string none;
  return owner_ ? owner_->Name() : none;
}

Runtime* Component::GetRuntime() const { return owner_ ? &owner_->GetRuntime() : nullptr; }

std::string Component::TypeName() const { return TypeNames::Of(typeid(*this)); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an active owner only the flag changes, and no hook runs here.
  if (!owner_ || destroying_ || !owner_->ActiveInHierarchy()) return;
  SceneHost& host = owner_->Host();
  if (enabled) {
    // Set before OnEnable so the hook already sees IsActiveAndEnabled() as true; AudioSource
    // starts playing from there and would refuse otherwise.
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
