#pragma once
// A loaded scene: its root objects, name and build index.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Runtime;
class SceneHost;
class SceneObject;
class Transform;

class Scene : public Object {
 public:
  Scene(SceneHost& host, std::string name, int buildIndex)
      : host_(host), name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene() override;

  // The frame loop this scene runs in.
  SceneHost& Host() const { return host_; }
  Runtime& GetRuntime() const;

  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }
  bool IsLoaded() const { return loaded_; }
  // Roots of a scene being built stay inactive until it is activated.
  bool IsActivated() const { return activated_; }
  // A new root object; active in the hierarchy once the scene is activated.
  SceneObject* CreateRoot(const std::string& name);
  // The same with its transform of a derived type from the start.
  SceneObject* CreateRoot(const std::string& name, std::unique_ptr<Transform> transform);
  void Activate();

  size_t RootCount() const { return roots_.size(); }
  SceneObject* Root(size_t i) const { return roots_[i].get(); }
  std::vector<SceneObject*> Roots() const;
  // A root by name, or a descendant by "Root/Child".
  SceneObject* Find(const std::string& path) const;

 private:
  friend class SceneObject;
  friend class Runtime;
  friend class SceneSystem;
  SceneHost& host_;
  std::string name_;
  int buildIndex_;
  bool loaded_ = true;
  bool activated_ = true;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
