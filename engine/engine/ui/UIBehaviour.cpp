/*
 * Gives a UI component its rectangle: OnCreate fetches it, which adds a RectTransform where the
 * object has none.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& UIBehaviour::GetRectTransform() {
  if (auto* rt = Owner().GetTransform().AsRect()) return *rt;
  return *Owner().AddComponent<RectTransform>();
}

void UIBehaviour::OnCreate() { GetRectTransform(); }

}  // namespace engine
