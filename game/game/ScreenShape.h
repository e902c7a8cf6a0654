#pragma once
// Whether the screen a component is shown on is taller than wide; a
// component on no runtime counts as landscape, the design's default.
#include <glm/glm.hpp>

namespace engine {
class Component;
}

namespace dino {

bool ScreenIsPortrait(const engine::Component& component);
bool ScreenIsPortrait(glm::ivec2 screen);

}  // namespace dino
