#pragma once
// Registers clips (by name) and the audio source for scene files.
namespace engine {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace engine
