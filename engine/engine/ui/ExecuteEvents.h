#pragma once
// Delivery of handler calls to the components of an object or its ancestors.
#include "engine/core/SceneObject.h"
#include "engine/ui/UIHooks.h"

namespace engine {

class ExecuteEvents {
 public:
  // True when a live component of the object implements H.
  template <class H>
  static bool CanHandle(const SceneObject& o) {
    for (auto& c : o.Components())
      if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
  }

  // The object itself or its nearest ancestor that handles H.
  template <class H>
  static SceneObject* GetEventHandler(SceneObject* o) {
    for (; o; o = o->Parent())
      if (o->ActiveInHierarchy() && CanHandle<H>(*o)) return o;
    return nullptr;
  }

  // Calls fn on every live H of the object; true when there was one.
  template <class H, class Fn>
  static bool Execute(SceneObject* o, const char* what, Fn&& fn) {
    if (!o || !CanHandle<H>(*o)) return false;
    ui_detail::ForLiveComponents<H>(*o, what, fn);
    return true;
  }

  // Execute on the nearest handler up the chain; returns that object.
  template <class H, class Fn>
  static SceneObject* ExecuteHierarchy(SceneObject* o, const char* what, Fn&& fn) {
    SceneObject* target = GetEventHandler<H>(o);
    if (target) Execute<H>(target, what, fn);
    return target;
  }
};

}  // namespace engine
