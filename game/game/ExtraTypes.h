#pragma once
// Registers the scene-file types of progress, hints, voices and downloaded drawings.
namespace engine {
class TypeRegistry;
}

namespace dino {

void RegisterExtraTypes(engine::TypeRegistry& registry);

}  // namespace dino
