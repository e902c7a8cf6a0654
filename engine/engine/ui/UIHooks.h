#pragma once
// Calls a hook on the live components of an object; an exception is logged
// against its component and the others still run.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneHost.h"
#include "engine/core/SceneObject.h"

namespace engine::ui_detail {

template <class T, class Fn>
void ForLiveComponents(SceneObject& object, const char* what, Fn&& fn) {
  std::vector<Ref<Component>> comps;
  for (auto& c : object.Components())
    if (c->IsActiveAndEnabled() && dynamic_cast<T*>(c.get())) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    try {
      fn(*dynamic_cast<T*>(c));
    } catch (const std::exception& e) {
      SceneHost::ReportException(c, what, &e);
    } catch (...) {
      SceneHost::ReportException(c, what, nullptr);
    }
  }
}

// The next frame of the component's runtime must be drawn.
inline void RequestRedraw(const Component& c) {
  if (SceneObject* owner = c.OwnerPtr()) owner->Host().RequestRedraw();
}

}  // namespace engine::ui_detail
