/*
 * Both overloads end in one strict comparison of height with width, so a square screen counts as
 * landscape.
 */
#include "game/ScreenShape.h"

#include "engine/core/Component.h"
#include "engine/runtime/Runtime.h"

namespace dino {

bool ScreenIsPortrait(const engine::Component& component) {
  engine::Runtime* rt = component.GetRuntime();
  if (!rt) return false;
  return ScreenIsPortrait(rt->ScreenSize());
}

bool ScreenIsPortrait(glm::ivec2 screen) { return screen.y > screen.x; }

}  // namespace dino
