#pragma once
// Registers the sound effects, their settings and the audio toggle buttons for
// scene files and data assets.
namespace engine {
class TypeRegistry;
}

namespace dino {

void RegisterSoundTypes(engine::TypeRegistry& registry);

}  // namespace dino
