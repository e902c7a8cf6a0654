/*
 * Fills a registry in one call: the engine's types first, then the framework's and the toolkit's.
 */
#include "game/AllTypes.h"

#include "engine/assets/EngineTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "FrameworkTypes.h"
#include "ui/ToolkitTypes.h"

namespace dino {

void RegisterAllTypes(engine::TypeRegistry& registry) {
  engine::RegisterEngineTypes(registry);
  RegisterFrameworkTypes(registry);
  RegisterToolkitTypes(registry);
}

}  // namespace dino
