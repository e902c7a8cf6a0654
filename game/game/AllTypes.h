#pragma once
// Every type scene files may name: the host's, the framework's and the game's.
namespace engine {
class TypeRegistry;
}

namespace dino {
void RegisterAllTypes(engine::TypeRegistry& registry);
}
