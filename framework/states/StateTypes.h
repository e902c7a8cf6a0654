#pragma once
// Registers the state machine, its states and their transitions for scene
// files and data assets.
namespace engine {
class TypeRegistry;
}

namespace dino {

void RegisterStateTypes(engine::TypeRegistry& registry);

}  // namespace dino
