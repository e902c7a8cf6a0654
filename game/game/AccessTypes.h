#pragma once
// Registers the scene-file types of play without a finger: the focus ring,
// keys and pads, the switch scan, hold-free dragging.
namespace engine {
class TypeRegistry;
}

namespace dino {

void RegisterAccessTypes(engine::TypeRegistry& registry);

}  // namespace dino
