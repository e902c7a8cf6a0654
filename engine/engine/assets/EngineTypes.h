#pragma once
// Registers the host's own types (Transform, and the modules' types through
// their registration functions) so scene files and data assets can name them.
namespace engine {

class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
