#pragma once
// Registers the game's components, with their designer-set fields and the
// methods scene files may call.
namespace engine {
class TypeRegistry;
}

namespace dino {

void RegisterGameTypes(engine::TypeRegistry& registry);

}  // namespace dino
