#pragma once
// A node of the scene graph: name, active flag, ordered children, components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class SceneHost;
class Runtime;

class SceneObject : public Object {
 public:
  // Creates an object at the root of the active scene of `host` (a
  // component passes its own object's Host()).
  static SceneObject* Create(const std::string& name, SceneHost& host);
  // The same in the running runtime, for code outside any scene (start-up,
  // tests, process-wide singletons).
  static SceneObject* Create(const std::string& name = "New Object");
  // Creates an object under `parent` (local values kept), in its runtime.
  static SceneObject* Create(const std::string& name, SceneObject* parent);

  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  std::string ToString() const { return name_ + " (SceneObject)"; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() const { return *transform_; }
  Scene* GetScene() const { return scene_; }
  // The frame loop of this object's scene.
  SceneHost& Host() const;
  Runtime& GetRuntime() const;

  // Hierarchy.
  SceneObject* Parent() const { return parent_; }
  size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(size_t i) const { return children_[i].get(); }
  std::vector<SceneObject*> Children() const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void MoveToLast();
  // A new last child, as Create(name, this) makes it, without passing
  // through the scene's roots on the way.
  SceneObject* CreateChild(const std::string& name);
  // The same with its transform of a derived type from the start, as if
  // added at once (a scene file's RectTransform).
  SceneObject* CreateChild(const std::string& name, std::unique_ptr<Transform> transform);
  // Re-parent; null moves to the root of the scene. keepWorld keeps world values.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  // A direct child by name, or a descendant by "a/b/c".
  SceneObject* Find(const std::string& path) const;
  // "Root/Child/Grandchild" from the scene root.
  std::string Path() const;
  bool IsDescendantOf(const SceneObject* other) const;

  // Components. Adding a Transform-derived type replaces the transform.
  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (std::is_base_of_v<Transform, T>) {
      if (auto* existing = dynamic_cast<T*>(transform_)) return existing;
      auto c = std::make_unique<T>();
      c->template NoteFrameHooksOf<T>();
      T* raw = c.get();
      ReplaceTransform(std::move(c));
      return raw;
    } else {
      auto c = std::make_unique<T>();
      c->template NoteFrameHooksOf<T>();
      T* raw = c.get();
      Attach(std::move(c));
      return raw;
    }
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  // Room for `count` components in all, for a caller about to add them.
  void ReserveComponents(size_t count) { components_.reserve(count); }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  bool IsDestroying() const { return destroying_; }

 private:
  friend class Runtime;
  friend class Scene;
  friend class Transform;
  friend class Component;

  // Null `transform`: a plain Transform.
  SceneObject(std::string name, std::unique_ptr<Transform> transform);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> c);
  void ReplaceTransform(std::unique_ptr<Transform> t);
  void UpdateActiveInHierarchy(bool parentActive);
  void SetSceneRecursive(Scene* scene);
  void NotifyChildrenChanged();
  std::unique_ptr<SceneObject> Detach();

  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  Scene* scene_ = nullptr;
  SceneObject* parent_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace engine
