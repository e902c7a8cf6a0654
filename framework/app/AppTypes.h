#pragma once
// Registers the application frame (controller, settings, scene controllers,
// camera fade) for scene files and data assets.
namespace engine {
class TypeRegistry;
}

namespace dino {

void RegisterAppTypes(engine::TypeRegistry& registry);

}  // namespace dino
