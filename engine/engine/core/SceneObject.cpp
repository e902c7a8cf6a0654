/*
 * Builds and edits the object tree, and keeps the life of components in step with it.
 * UpdateActiveInHierarchy works out whether an object is active, sends its components OnCreate,
 * OnEnable or OnDisable, and goes on to the children. An object is owned by its parent's child
 * list or, without a parent, by the scene's roots, so moving it means taking the unique_ptr out of
 * one list and putting it into another. Moments may change the tree while it is being walked, so
 * loops that call them hold handles and test the state again.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/core/SceneHost.h"
#include "engine/core/SceneSystem.h"

namespace engine {

namespace {
// Handles to a list's items, made before walking it.
template <class T>
class HandleList {
 public:
  // Up to eight handles fit in the local array; a ninth item sends all of them to the vector
  // instead.
  explicit HandleList(const std::vector<std::unique_ptr<T>>& items) : size_(items.size()) {
    if (size_ > kLocal) {
      more_.reserve(size_);
      for (auto& i : items) more_.emplace_back(i.get());
    } else {
      for (size_t i = 0; i < size_; ++i) local_[i] = Ref<T>(items[i].get());
    }
  }
  Ref<T>* begin() { return size_ > kLocal ? more_.data() : local_; }
  Ref<T>* end() { return begin() + size_; }

 private:
  static constexpr size_t kLocal = 8;
  size_t size_;
  Ref<T> local_[kLocal];
  std::vector<Ref<T>> more_;
};
}  // namespace

SceneObject::SceneObject(std::string name, std::unique_ptr<Transform> t) : name_(std::move(name)) {
  if (!t) {
    t = std::make_unique<Transform>();
    t->NoteFrameHooksOf<Transform>();
  }
  t->owner_ = this;
  transform_ = t.get();
  // The transform is the first component from here on; ReplaceTransform relies on finding it at
  // the front.
  components_.push_back(std::move(t));
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(const std::string& name) {
  SceneHost* host = SceneHost::Current();
  if (!host) throw std::logic_error("SceneObject::Create needs a running runtime");
  return Create(name, *host);
}

SceneObject* SceneObject::Create(const std::string& name, SceneObject* parent) {
  // A child is made in its parent's runtime, whichever runs now.
  SceneObject* o = parent ? Create(name, parent->Host()) : Create(name);
  if (parent) o->SetParent(parent, false);
  return o;
}

SceneObject* SceneObject::Create(const std::string& name, SceneHost& host) {
  Scene* scene = host.Scenes().Active();
  // CreateScene makes the new scene active when there is none, so the next call finds it and makes
  // no second one.
  if (!scene) scene = host.Scenes().CreateScene("Untitled");
  return scene->CreateRoot(name);
}

SceneObject* SceneObject::CreateChild(const std::string& name) {
  return CreateChild(name, nullptr);
}

SceneObject* SceneObject::CreateChild(const std::string& name,
                                      std::unique_ptr<Transform> transform) {
  auto obj = std::unique_ptr<SceneObject>(new SceneObject(name, std::move(transform)));
  SceneObject* raw = obj.get();
  // The scene and parent must be set before UpdateActiveInHierarchy, which reaches the host
  // through the scene.
  raw->scene_ = scene_;
  raw->parent_ = this;
  children_.push_back(std::move(obj));
  raw->UpdateActiveInHierarchy(activeInHierarchy_);
  NotifyChildrenChanged();
  Host().RequestRedraw();
  return raw;
}

SceneHost& SceneObject::Host() const { return scene_->Host(); }
Runtime& SceneObject::GetRuntime() const { return scene_->GetRuntime(); }

std::vector<SceneObject*> SceneObject::Children() const {
  std::vector<SceneObject*> out;
  out.reserve(children_.size());
  for (auto& c : children_)
    if (!c->destroying_) out.push_back(c.get());
  return out;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root has no parent to ask, so the scene's activated flag takes that place.
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_
                                  : (scene_ && scene_->IsActivated()));
  Host().RequestRedraw();
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_ && !destroying_;
  // With no change here there is none below either, so the subtree is skipped. An object switched
  // off by its own flag, for example, stays off when its parent comes on, and its children are not
  // visited.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  SceneHost& host = Host();
  // Handles, as a moment may destroy what comes after it; on the stack for
  // the few components and children most objects have.
  HandleList<Component> comps(components_);
  for (auto& ref : comps) {
    Component* c = ref.Get();
    // An earlier moment in this loop may have destroyed this component or taken it off the object.
    if (!c || c->owner_ != this || c->destroying_) continue;
    if (now) {
      if (!activeInHierarchy_) break;  // a moment turned us off again
      if (!c->created_) {
        // Set before the call, so that a nested activation from inside OnCreate does not run it a
        // second time.
        c->created_ = true;
        SceneHost::Guard(c, "OnCreate", [&] { c->OnCreate(); });
      }
      // OnCreate may have destroyed or disabled the component, made it live already or switched
      // the object off, so all of that is tested again. The handle comes first, as the other tests
      // read through the pointer.
      if (ref && c->enabled_ && !c->live_ && activeInHierarchy_ && !c->destroying_) {
        c->live_ = true;
        host.OnComponentLive(c);
        SceneHost::Guard(c, "OnEnable", [&] { c->OnEnable(); });
      }
    } else if (c->live_) {
      // Cleared before OnDisable runs, so nested calls already see the component as not live and
      // don't send the moment twice.
      c->live_ = false;
      c->StopAllRoutines();
      host.OnComponentDead(c);
      SceneHost::Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
  }
  // The handles are made only now, so children added by the moments above are included. They are
  // passed the current flag rather than `now`, which a moment may have made out of date.
  HandleList<SceneObject> kids(children_);
  for (auto& k : kids)
    if (SceneObject* ch = k.Get(); ch && ch->parent_ == this)
      ch->UpdateActiveInHierarchy(activeInHierarchy_);
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  // On an inactive object the component is only stored; its OnCreate comes from
  // UpdateActiveInHierarchy once the object is active.
  if (!activeInHierarchy_) return;
  raw->created_ = true;
  Ref<Component> ref(raw);
  SceneHost::Guard(raw, "OnCreate", [&] { raw->OnCreate(); });
  if (ref && raw->enabled_ && !raw->live_ && activeInHierarchy_ && !raw->destroying_) {
    raw->live_ = true;
    Host().OnComponentLive(raw);
    SceneHost::Guard(raw, "OnEnable", [&] { raw->OnEnable(); });
  }
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // asTransform_ decides the cast below, so it must be set only on components that really are
  // transforms.
  if (raw->asTransform_) {
    ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(component.release())));
  } else {
    Attach(std::move(component));
  }
  return raw;
}

void SceneObject::ReplaceTransform(std::unique_ptr<Transform> t) {
  // Position, scale and rotation carry over, so the object stays where it is when its transform
  // changes type.
  t->localPosition_ = transform_->localPosition_;
  t->localScale_ = transform_->localScale_;
  t->localEuler_ = transform_->localEuler_;
  t->owner_ = this;
  Transform* raw = t.get();
  // The old transform dies quietly: it has no moments of its own.
  auto& slot = components_.front();
  SceneHost& host = Host();
  if (slot->live_) host.OnComponentDead(slot.get());
  slot->live_ = false;
  std::unique_ptr<Component> old = std::move(slot);
  old->destroying_ = true;
  old->MarkDead();
  host.Bury(std::move(old));
  // The front slot is null between the move above and this line, which is why the moments of the
  // new transform run only afterwards.
  slot = std::move(t);
  transform_ = raw;
  if (activeInHierarchy_) {
    raw->created_ = true;
    SceneHost::Guard(raw, "OnCreate", [&] { raw->OnCreate(); });
    if (raw->enabled_ && activeInHierarchy_) {
      raw->live_ = true;
      host.OnComponentLive(raw);
      SceneHost::Guard(raw, "OnEnable", [&] { raw->OnEnable(); });
    }
  }
}

// A linear search that also counts objects being destroyed; -1 when the object is not in its list.
int SceneObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int cur = SiblingIndex();
  if (cur < 0) return;
  // Out-of-range values go to the nearest end: in a list of four, -5 becomes 0 and 99 becomes 3.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == cur) return;
  auto self = std::move(list[cur]);
  list.erase(list.begin() + cur);
  // The index is the final place, counted after the removal: moving A to 2 in A B C D leaves B C
  // D, then gives B C A D.
  list.insert(list.begin() + index, std::move(self));
  if (parent_) parent_->NotifyChildrenChanged();
  Host().RequestRedraw();
}

void SceneObject::MoveToLast() {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

// Takes the object out of its owning list but leaves parent_ as it was. The caller must store the
// result and set parent_; dropping it destroys the object and everything below it. Null when the
// list does not hold it.
std::unique_ptr<SceneObject> SceneObject::Detach() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      auto self = std::move(*it);
      list.erase(it);
      return self;
    }
  }
  return nullptr;
}

bool SceneObject::IsDescendantOf(const SceneObject* other) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == other) return true;
  return false;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  // Goes through the whole subtree, since each object reaches its host through its own scene_.
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

void SceneObject::NotifyChildrenChanged() {
  // Most objects being built have no live component yet: no list for them.
  if (std::none_of(components_.begin(), components_.end(), [](auto& c) { return c->live_; }))
    return;
  // Handles, as OnChildrenChanged may destroy components or add new ones; live_ is tested again
  // before each call for the same reason.
  std::vector<Ref<Component>> comps;
  comps.reserve(components_.size());
  for (auto& c : components_) comps.emplace_back(c.get());
  for (auto& r : comps)
    if (Component* c = r.Get(); c && c->live_)
      SceneHost::Guard(c, "OnChildrenChanged", [&] { c->OnChildrenChanged(); });
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  // Checked before anything moves: an object placed below its own descendant would form a ring
  // that no scene owns.
  if (parent && parent->IsDescendantOf(this))
    throw std::logic_error("SetParent: '" + parent->name_ + "' is below '" + name_ + "'");
  // Read while still under the old parent, as world values depend on the chain above.
  glm::vec3 worldPos = transform_->Position();
  float worldRot = transform_->WorldRotationZ();
  glm::vec3 worldScale = transform_->LossyScale();

  SceneObject* oldParent = parent_;
  auto self = Detach();
  if (!self) return;
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(self));
    if (parent->scene_ != scene_) SetSceneRecursive(parent->scene_);
  } else {
    scene_->roots_.push_back(std::move(self));
  }
  if (keepWorld) {
    Transform* pt = parent ? &parent->GetTransform() : nullptr;
    glm::vec3 s = worldScale;
    float r = worldRot;
    if (pt) {
      glm::vec3 ps = pt->LossyScale();
      // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's scale is
      // 0 keeps the world value, to avoid dividing by zero.
      s = glm::vec3(ps.x ? s.x / ps.x : s.x, ps.y ? s.y / ps.y : s.y, ps.z ? s.z / ps.z : s.z);
      r -= pt->WorldRotationZ();
    }
    // Only the z rotation is converted, so world 90 under a parent at 30 becomes 60; x and y keep
    // their local values.
    glm::vec3 e = transform_->localEuler_;
    transform_->SetLocalEulerAngles({e.x, e.y, r});
    transform_->SetLocalScale(s);
    transform_->SetPosition(worldPos);
  }
  SceneHost::Guard(transform_, "OnParentChanged", [&] { transform_->OnParentChanged(); });
  if (oldParent) oldParent->NotifyChildrenChanged();
  if (parent) parent->NotifyChildrenChanged();
  // Last of the tree changes, so OnEnable and OnDisable see the new parent and both child lists
  // settled.
  UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : scene_->IsActivated());
  Host().RequestRedraw();
}

namespace {
// "a/b/c" below `o`, without copying the path's parts.
SceneObject* FindBelow(const SceneObject& o, std::string_view path) {
  // Also ends a path with a trailing slash: "a/" finds a, then looks for an empty name below it
  // and gives null.
  if (path.empty()) return nullptr;
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (size_t i = 0; i < o.ChildCount(); ++i) {
    SceneObject* c = o.Child(i);
    if (c->IsDestroying() || c->Name() != head) continue;
    if (slash == std::string_view::npos) return c;
    // Siblings may share a name, so a miss below one goes on to the next.
    if (auto* found = FindBelow(*c, path.substr(slash + 1))) return found;
  }
  return nullptr;
}
}  // namespace

SceneObject* SceneObject::Find(const std::string& path) const { return FindBelow(*this, path); }

std::string SceneObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

}  // namespace engine
