/*
 * Finds children by name or path and destroys a node's children, last first, through its runtime;
 * with no runtime, nothing is destroyed.
 */
#include "ui/ObjectExtensions.h"

#include "engine/runtime/Runtime.h"

namespace dino {

engine::SceneObject* ObjectExtensions::FindChild(const engine::SceneObject& owner,
                                                 const std::string& name, bool deep) {
  if (engine::SceneObject* found = owner.Find(name)) return found;
  if (!deep) return nullptr;
  // Depth first: a child's whole branch is searched before its next sibling, so for "x" the object
  // at A/B/x is found before C/x when A precedes C, though C/x is nearer.
  for (engine::SceneObject* child : owner.Children()) {
    if (child->Name() == name) return child;
    if (engine::SceneObject* below = FindChild(*child, name, true)) return below;
  }
  return nullptr;
}

void ObjectExtensions::DestroyChildren(engine::Transform& node) {
  engine::Runtime* rt = node.GetRuntime();
  if (!rt) return;
  auto children = node.Owner().Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) rt->Destroy(*it);
}

void ObjectExtensions::DestroyChildrenImmediate(engine::Transform& node) {
  engine::Runtime* rt = node.GetRuntime();
  if (!rt) return;
  auto children = node.Owner().Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) rt->DestroyImmediate(*it);
}

}  // namespace dino
