/*
 * Holds the parts of the singleton machinery that do not depend on the singleton's type. When a
 * type binds to a runtime it hands over a reset callback, which waits in a service of that runtime
 * and runs when the service is destroyed. Instance() uses the other helpers to get the runtime,
 * search its components, keep a newly created object across scenes and log the outcome.
 */
#include "app/Singleton.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

namespace dino::detail {

namespace {
// A runtime service: destroyed with its runtime, after the scenes, so every
// quitting flag set while the scenes were torn down is cleared too.
class SingletonRun {
 public:
  explicit SingletonRun(engine::Runtime&) {}
  ~SingletonRun() {
    for (auto& reset : resets_) reset();
  }
  // A copy would run the same resets a second time when it was destroyed.
  SingletonRun(const SingletonRun&) = delete;
  SingletonRun& operator=(const SingletonRun&) = delete;
  void Add(std::function<void()> reset) { resets_.push_back(std::move(reset)); }

 private:
  std::vector<std::function<void()>> resets_;
};
}  // namespace

void ResetWhenRunEnds(engine::Runtime& runtime, std::function<void()> reset) {
  runtime.Service<SingletonRun>().Add(std::move(reset));
}

engine::Runtime* CurrentRuntime() { return engine::Runtime::Current(); }

// The count goes up for each match, but only the match that finds it at zero is stored, so later
// ones leave the first result alone. With no match the result is null and 0, which makes
// Instance() create the component.
std::pair<engine::Component*, size_t> FindLive(engine::Runtime& runtime,
                                               bool (*is)(const engine::Component*)) {
  engine::Component* first = nullptr;
  size_t count = 0;
  runtime.ForEachActiveComponent([&](engine::Component* c) {
    if (is(c) && count++ == 0) first = c;
    return true;
  });
  return {first, count};
}

void KeepAcrossScenes(engine::Runtime& runtime, engine::SceneObject* object) {
  runtime.KeepAcrossScenes(object);
}

void LogDestroyed(const std::string& typeName) {
  engine::Log::Warning("[Singleton] Instance '" + typeName +
                       "' already destroyed on application quit. Won't create again - "
                       "returning null.");
}

void LogMoreThanOne() {
  engine::Log::Error(
      "[Singleton] Something went really wrong  - there should never be more than 1 "
      "singleton! Reopening the scene might fix it.");
}

void LogCreated(const std::string& typeName, const engine::SceneObject& object) {
  engine::Log::Info("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                    object.ToString() + "' was created with KeepAcrossScenes.");
}

void LogFound(const engine::SceneObject& object) {
  engine::Log::Info("[Singleton] Using instance already created: " + object.Name());
}

}  // namespace dino::detail
