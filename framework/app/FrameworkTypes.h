#pragma once
// Registers the framework's components and data assets, with their
// designer-set fields and the methods scene files may call.
namespace engine {
class TypeRegistry;
}

namespace dino {

void RegisterFrameworkTypes(engine::TypeRegistry& registry);

}  // namespace dino
