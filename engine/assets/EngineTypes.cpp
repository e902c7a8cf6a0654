#include "engine/assets/EngineTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
  // Through the setters, so derived transforms see each change.
  registry.Component<Transform>("Transform")
      .Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
      .Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale)
      .Property("localEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles);
  // Modules add theirs here as they come.
}

}  // namespace engine
