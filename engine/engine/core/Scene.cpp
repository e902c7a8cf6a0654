/*
 * Owns the root objects and carries activation down to them. A root made before the scene is
 * activated stays inactive, so a whole tree can be built before its components get OnCreate or
 * OnEnable; Activate then switches it on.
 */
#include "engine/core/Scene.h"

#include <string_view>

#include "engine/core/SceneHost.h"
#include "engine/core/SceneObject.h"

namespace engine {

Scene::~Scene() = default;

Runtime& Scene::GetRuntime() const { return host_.GetRuntime(); }

std::vector<SceneObject*> Scene::Roots() const {
  std::vector<SceneObject*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_)
    if (!r->IsDestroying()) out.push_back(r.get());
  return out;
}

SceneObject* Scene::CreateRoot(const std::string& name) { return CreateRoot(name, nullptr); }

SceneObject* Scene::CreateRoot(const std::string& name, std::unique_ptr<Transform> transform) {
  auto obj = std::unique_ptr<SceneObject>(new SceneObject(name, std::move(transform)));
  SceneObject* raw = obj.get();
  raw->scene_ = this;
  roots_.push_back(std::move(obj));
  raw->UpdateActiveInHierarchy(activated_);
  return raw;
}

void Scene::Activate() {
  if (activated_) return;
  activated_ = true;
  // Roots() is a copied list, so roots added by a moment don't disturb the loop.
  for (auto* r : Roots()) r->UpdateActiveInHierarchy(true);
}

SceneObject* Scene::Find(const std::string& path) const {
  const auto slash = path.find('/');
  const std::string_view head = std::string_view(path).substr(0, slash);
  for (auto& r : roots_) {
    if (r->IsDestroying() || r->Name() != head) continue;
    if (slash == std::string::npos) return r.get();
    // Roots may share a name: "Hud/Score" is looked for below each root called "Hud" until one has
    // it.
    if (auto* found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace engine
