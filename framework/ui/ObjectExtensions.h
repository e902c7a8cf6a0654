#pragma once
// Small helpers on scene objects: a named child's component, destroying all children.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace dino {

class ObjectExtensions {
 public:
  // The component T of the child `name` (or relative path "a/b") below the
  // owner's node; null when there is no such child or it has no T. `deep`
  // also searches all descendants by name when the direct look-up fails.
  template <class T>
  static T* FindObject(const engine::Transform& node, const std::string& name, bool deep = false) {
    engine::SceneObject* child = FindChild(node.Owner(), name, deep);
    return child ? child->GetComponent<T>() : nullptr;
  }
  template <class T>
  static T* FindObject(const engine::Component& owner, const std::string& name, bool deep = false) {
    return FindObject<T>(owner.GetTransform(), name, deep);
  }

  // From the last child to the first, at the end of the frame.
  static void DestroyChildren(engine::Transform& node);
  // The same, each child gone when the call returns.
  static void DestroyChildrenImmediate(engine::Transform& node);

 private:
  static engine::SceneObject* FindChild(const engine::SceneObject& owner, const std::string& name,
                                        bool deep);
};

}  // namespace dino
