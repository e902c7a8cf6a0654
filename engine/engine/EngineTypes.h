#pragma once
// Every type of the host that scene files and data assets may name: each
// module's registration, composed (for the game's own composer and for users
// of the engine alone, such as its tests).
namespace engine {

class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
