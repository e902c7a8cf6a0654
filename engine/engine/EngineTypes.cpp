/*
 * Fills the caller's registry by running the scene, UI and audio registrations in that order.
 */
#include "engine/EngineTypes.h"

#include "engine/assets/SceneTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/ui/UITypes.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
  RegisterSceneTypes(registry);
  RegisterUITypes(registry);
  RegisterAudioTypes(registry);
}

}  // namespace engine
