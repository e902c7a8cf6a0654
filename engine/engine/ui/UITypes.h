#pragma once
// Registers the UI's components, records and enums, with their designer-set
// fields, for scene files.
namespace engine {

class TypeRegistry;

void RegisterUITypes(TypeRegistry& registry);

}  // namespace engine
