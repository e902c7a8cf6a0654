/*
 * Runs each module's registration on one registry, with the engine's first because toolkit types
 * name engine types as bases; a new module's types become known only through a call added here.
 */
#include "game/AllTypes.h"

#include "app/AppTypes.h"
#include "engine/EngineTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "game/AccessTypes.h"
#include "game/ExtraTypes.h"
#include "game/GameTypes.h"
#include "sound/SoundTypes.h"
#include "states/StateTypes.h"
#include "ui/ToolkitTypes.h"

namespace dino {

void RegisterAllTypes(engine::TypeRegistry& registry) {
  engine::RegisterEngineTypes(registry);
  RegisterAppTypes(registry);
  RegisterStateTypes(registry);
  RegisterToolkitTypes(registry);
  RegisterSoundTypes(registry);
  RegisterGameTypes(registry);
  RegisterExtraTypes(registry);
  RegisterAccessTypes(registry);
}

}  // namespace dino
