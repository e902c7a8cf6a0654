#include "game/AllTypes.h"

#include "app/FrameworkTypes.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "game/ExtraTypes.h"
#include "game/GameTypes.h"
#include "ui/ToolkitTypes.h"

namespace dino {

void RegisterAllTypes(engine::TypeRegistry& registry) {
  engine::RegisterEngineTypes(registry);
  RegisterFrameworkTypes(registry);
  RegisterToolkitTypes(registry);
  RegisterGameTypes(registry);
  RegisterExtraTypes(registry);
}

}  // namespace dino
