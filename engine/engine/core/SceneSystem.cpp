/*
 * Holds the scenes and takes loads and unloads through a queue. Prepare reads a scene, on a worker
 * thread where the platform has them; Build then makes its objects in a scene not yet activated.
 * ActivatePending must be called again and again to move the queue on: it builds the new scene,
 * unloads the old ones and activates the new one. LoadNow does the same in one call, and the scene
 * of survivors stays through all of it.
 */
#include "engine/core/SceneSystem.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneHost.h"
#include "engine/core/SceneObject.h"

namespace engine {

float SceneLoadOperation::Progress() const {
  // 0 while reading, 0.9 while waiting for ActivatePending, and 1 once finished, even when the
  // load failed.
  if (done_) return 1.f;
  return prepared_ ? 0.9f : 0.f;
}

std::string SceneLoadOperation::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

SceneLoadOperation::~SceneLoadOperation() {
  // Destroying a std::thread that is still joinable ends the program.
  if (worker_.joinable()) worker_.join();
}

SceneSystem::SceneSystem(SceneHost& host)
    : host_(host),
      synchronous_(!Platform::HasThreads()),
      survivors_(std::make_unique<Scene>(host, "KeepAcrossScenes", -1)) {}

SceneSystem::~SceneSystem() {
  // Workers read buildList_ and source_ through `this`, so they must finish before the members go.
  for (auto& op : pending_)
    if (op->worker_.joinable()) op->worker_.join();
}

Scene* SceneSystem::Active() const { return active_; }

void SceneSystem::SetActive(Scene* scene) { active_ = scene; }

Scene* SceneSystem::ByBuildIndex(int index) const {
  for (auto& s : scenes_)
    if (s->buildIndex_ == index && s->loaded_) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneSystem::Loaded() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (s->loaded_) out.push_back(s.get());
  // The survivors are not in scenes_ and come last here; code that unloads this list has to skip
  // them.
  out.push_back(survivors_.get());
  return out;
}

Scene* SceneSystem::CreateScene(const std::string& name, int buildIndex) {
  scenes_.push_back(std::make_unique<Scene>(host_, name, buildIndex));
  Scene* s = scenes_.back().get();
  if (!active_) active_ = s;
  return s;
}

void SceneSystem::Unload(Scene* scene) {
  if (!scene || scene == survivors_.get()) return;
  // Roots() is a copy, so destroying objects may change the scene's own list during the loop.
  for (SceneObject* r : scene->Roots()) host_.DestroyImmediate(r);
  scene->loaded_ = false;
  if (active_ == scene) active_ = nullptr;
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
    if (it->get() == scene) {
      scene->MarkDead();
      // Kept until the runtime ends: buried objects still point at it.
      unloaded_.push_back(std::move(*it));
      scenes_.erase(it);
      break;
    }
}

void SceneSystem::Prepare(SceneLoadOperation& op) {
  std::unique_ptr<PreparedScene> prepared;
  std::string error;
  try {
    if (op.buildIndex_ < 0 || op.buildIndex_ >= static_cast<int>(buildList_.size()))
      throw std::runtime_error("no scene with build index " + std::to_string(op.buildIndex_));
    if (!source_.prepare) throw std::runtime_error("no scene reader installed");
    prepared = source_.prepare(buildList_[op.buildIndex_]);
  } catch (const std::exception& e) {
    // Kept as text for the main thread, since an exception leaving a worker would end the program.
    error = e.what();
  }
  {
    std::lock_guard lock(op.mutex_);
    op.error_ = error;
    op.prepared = std::move(prepared);
  }
  // Set last: ActivatePending takes it to mean that the error and the prepared scene are in place.
  op.prepared_ = true;
}

Scene* SceneSystem::Build(PreparedScene& prepared, int index) {
  scenes_.push_back(std::make_unique<Scene>(host_, prepared.name, index));
  Scene* scene = scenes_.back().get();
  // Must come before the build, or each new root would be active at once and its components would
  // start in a half-built scene.
  scene->activated_ = false;
  try {
    source_.build(prepared, *scene);
  } catch (...) {
    // Nothing half-built stays in the running scenes.
    Unload(scene);
    throw;
  }
  return scene;
}

Scene* SceneSystem::LoadNow(int index) {
  SceneLoadOperation op;
  op.buildIndex_ = index;
  Prepare(op);
  if (!op.error_.empty()) throw std::runtime_error(op.error_);
  // Listed before Build adds the new scene, so the loop below does not unload it. A failed read or
  // build throws before that loop and leaves the old scenes running.
  std::vector<Scene*> old = Loaded();
  Scene* scene = Build(*op.prepared, index);
  for (Scene* s : old)
    if (s != survivors_.get()) Unload(s);
  active_ = scene;
  scene->Activate();
  return scene;
}

std::shared_ptr<SceneLoadOperation> SceneSystem::LoadAsync(int index) {
  // The constructor is private to the scene system: no make_shared.
  auto op = std::shared_ptr<SceneLoadOperation>(new SceneLoadOperation());  // NOLINT
  op->buildIndex_ = index;
  if (synchronous_) {
    Prepare(*op);
  } else {
    // A plain pointer is enough, as the operation joins its worker before it is destroyed.
    SceneLoadOperation* raw = op.get();
    op->worker_ = std::thread([this, raw] { Prepare(*raw); });
  }
  pending_.push_back(op);
  return op;
}

std::shared_ptr<SceneLoadOperation> SceneSystem::UnloadAsync(int index) {
  // The constructor is private to the scene system: no make_shared.
  auto op = std::shared_ptr<SceneLoadOperation>(new SceneLoadOperation());  // NOLINT
  op->buildIndex_ = index;
  op->unload_ = true;
  // There is nothing to read, so it is ready as soon as its turn comes.
  op->prepared_ = true;
  pending_.push_back(op);
  return op;
}

void SceneSystem::ActivatePending() {
  // In order: a load held back holds back the ones behind it.
  while (!pending_.empty()) {
    // A copy, not a reference: a moment run by Activate may queue another load and move the
    // vector's storage.
    auto op = pending_.front();
    if (!op->prepared_) return;
    if (op->unload_) {
      Unload(ByBuildIndex(op->buildIndex_));
    } else {
      if (!op->allowActivation_) return;
      // The worker may still be returning from Prepare after setting prepared_.
      if (op->worker_.joinable()) op->worker_.join();
      std::string error = op->Error();
      if (error.empty()) {
        try {
          // Built before the old scenes go, so a bad file leaves them running.
          std::vector<Scene*> old = Loaded();
          Scene* scene = Build(*op->prepared, op->buildIndex_);
          for (Scene* s : old)
            if (s != survivors_.get()) Unload(s);
          active_ = scene;
          scene->Activate();
        } catch (const std::exception& e) {
          error = e.what();
        }
      }
      if (!error.empty()) {
        std::lock_guard lock(op->mutex_);
        op->error_ = error;
        Log::Error("Scene load failed: " + error);
      }
      // Freed here, since a caller may hold the operation long after the load.
      op->prepared.reset();
    }
    // Set after a failure too, so callers tell the two apart by Error().
    op->done_ = true;
    pending_.erase(pending_.begin());
  }
}

}  // namespace engine
