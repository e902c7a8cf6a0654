#pragma once
// Copies of a scene object tree, for templates such as list dividers: the
// name, active flags, transforms and rectangles, images, texts and canvas
// groups. A component of any other kind is left out with a warning.
namespace engine {

class SceneObject;

class ObjectCloner {
 public:
  // The copy is made under `parent` (null: at the root of the active scene),
  // with the original's local values.
  static SceneObject* Clone(const SceneObject& original, SceneObject* parent = nullptr);
};

}  // namespace engine
