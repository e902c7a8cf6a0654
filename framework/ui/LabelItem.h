#pragma once
// The scene object of one text label in a container: a copy of the template
// whose text (its own, or its "Text" child's) is the label.
#include <string>

#include "engine/core/Object.h"

namespace engine {
class SceneHost;
class SceneObject;
}  // namespace engine

namespace dino {

// A bare object named after the label, in `host`, when there is no template.
engine::SceneObject* MakeLabelItem(const engine::Ref<engine::SceneObject>& itemTemplate,
                                   const std::string& label, engine::SceneHost& host);

}  // namespace dino
