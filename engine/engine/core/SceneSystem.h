#pragma once
// Loaded scenes, the active one, the build list and background loads.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Scene;
class SceneHost;
class SceneObject;

// A scene file parsed and checked off the main thread, waiting to be built.
struct PreparedScene {
  virtual ~PreparedScene() = default;
  std::string name;
};

// Turns a scene file into objects; installed by the scene reader.
struct SceneSource {
  // Background thread: parse and check. Throws with a clear message.
  std::function<std::unique_ptr<PreparedScene>(const std::string& path)> prepare;
  // Main thread: build the objects into `scene`. Throws with a clear message.
  std::function<void(PreparedScene&, Scene&)> build;
};

class SceneLoadOperation : public AsyncOperation {
 public:
  bool IsDone() const override { return done_; }
  // 0.9 while activation is held back, 1 once done (as scene loads report).
  float Progress() const override;
  std::string Error() const override;
  bool AllowActivation() const { return allowActivation_; }
  void SetAllowActivation(bool allow) { allowActivation_ = allow; }
  int BuildIndex() const { return buildIndex_; }

 private:
  friend class SceneSystem;
  int buildIndex_ = -1;
  bool unload_ = false;
  std::atomic<bool> allowActivation_{true};
  std::atomic<bool> prepared_{false};
  bool done_ = false;
  mutable std::mutex mutex_;
  std::string error_;
  std::unique_ptr<PreparedScene> prepared;
  std::thread worker_;

 public:
  ~SceneLoadOperation() override;
};

class SceneSystem {
 public:
  explicit SceneSystem(SceneHost& host);
  ~SceneSystem();

  void SetBuildList(std::vector<std::string> scenePaths) { buildList_ = std::move(scenePaths); }
  const std::vector<std::string>& BuildList() const { return buildList_; }
  void SetSource(SceneSource source) { source_ = std::move(source); }
  // Parse on the calling thread instead of a worker (tests step frames).
  void SetSynchronousPrepare(bool sync) { synchronous_ = sync; }

  Scene* Active() const;
  void SetActive(Scene* scene);
  // A loaded scene with that build index, or null.
  Scene* ByBuildIndex(int index) const;
  bool IsLoaded(int index) const { return ByBuildIndex(index) != nullptr; }
  std::vector<Scene*> Loaded() const;  // the survivors' scene included, last
  Scene& Survivors() const { return *survivors_; }

  // An empty scene, made active if none is (code-built scenes and tests).
  Scene* CreateScene(const std::string& name, int buildIndex = -1);
  // Loads and activates at once (start-up). Throws on a bad file.
  Scene* LoadNow(int index);
  // Background load replacing all loaded scenes; activation held until allowed.
  std::shared_ptr<SceneLoadOperation> LoadAsync(int index);
  std::shared_ptr<SceneLoadOperation> UnloadAsync(int index);
  // Destroys the scene's objects and forgets it.
  void Unload(Scene* scene);

  // Called by the runtime at the end of each frame.
  void ActivatePending();

 private:
  void Prepare(SceneLoadOperation& op);
  Scene* Build(PreparedScene& prepared, int index);

  SceneHost& host_;
  std::vector<std::string> buildList_;
  SceneSource source_;
  bool synchronous_;  // no threads in the browser
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> survivors_;
  Scene* active_ = nullptr;
  std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
  std::vector<std::unique_ptr<Scene>> unloaded_;
};

}  // namespace engine
