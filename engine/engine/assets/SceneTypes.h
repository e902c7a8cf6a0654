#pragma once
// Registers the types every scene file stands on: Transform. The scene graph
// sits below the type registry, so its types are registered here, beside the
// reader that builds them.
namespace engine {

class TypeRegistry;

void RegisterSceneTypes(TypeRegistry& registry);

}  // namespace engine
