#pragma once
// Whether the screen a component is shown on is taller than wide; a
// component on no runtime counts as landscape, the design's default.
namespace engine {
class Component;
}

namespace dino {

bool ScreenIsPortrait(const engine::Component& component);

}  // namespace dino
