#include "game/ScreenShape.h"

#include "engine/core/Component.h"
#include "engine/runtime/Runtime.h"

namespace dino {

bool ScreenIsPortrait(const engine::Component& component) {
  engine::Runtime* rt = component.GetRuntime();
  if (!rt) return false;
  glm::ivec2 s = rt->ScreenSize();
  return s.y > s.x;
}

}  // namespace dino
