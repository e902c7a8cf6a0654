#include "engine/assets/SceneTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

void RegisterSceneTypes(TypeRegistry& registry) {
  // Through the setters, so derived transforms see each change.
  registry.Component<Transform>("Transform")
      .Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
      .Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale)
      .Property("localEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles);
}

}  // namespace engine
