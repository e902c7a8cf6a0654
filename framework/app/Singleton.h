#pragma once
// Component base of the services with one instance per type, reached through
// T::Instance(): found in the loaded scenes or created on first use on an
// object that survives scene changes.
#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeNames.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace dino {

namespace detail {
// Calls `reset` when `runtime` goes away. The per-type state below lives for
// one run of a runtime, so a new runtime (each test makes one) starts clean.
void ResetWhenRunEnds(engine::Runtime& runtime, std::function<void()> reset);
// What Instance() asks of the runtime, kept out of line so that the users of
// every singleton need not compile the runtime's header.
engine::Runtime* CurrentRuntime();
// The first live component of the loaded scenes that `is` picks, and how many it picks.
std::pair<engine::Component*, size_t> FindLive(engine::Runtime& runtime,
                                               bool (*is)(const engine::Component*));
void KeepAcrossScenes(engine::Runtime& runtime, engine::SceneObject* object);
// Instance()'s log lines, out of line so its users need not compile the log's header.
void LogDestroyed(const std::string& typeName);
void LogMoreThanOne();
void LogCreated(const std::string& typeName, const engine::SceneObject& object);
void LogFound(const engine::SceneObject& object);
}  // namespace detail

template <class T>
class Singleton : public engine::Component {
 public:
  // The instance of T, or null once an instance of T has been destroyed.
  // Finding or creating it is a main-thread operation; a background reader
  // relies on the instance having been made on the main thread first.
  static T* Instance();

  // Sets T's quitting flag. The base OnDestroy calls it; a derived class that
  // overrides OnDestroy must call it too (or call Singleton<T>::OnDestroy()).
  void OnSingletonDestroy();

  void OnDestroy() override { OnSingletonDestroy(); }

  static bool ApplicationIsQuitting() { return State().applicationIsQuitting.load(); }

 private:
  struct PerType {
    engine::Ref<T> _instance;
    std::recursive_mutex _lock;  // re-entrant: T's OnCreate may read Instance
    std::atomic<bool> applicationIsQuitting{false};
    engine::Runtime* run = nullptr;  // the run the state belongs to
  };
  static PerType& State() {
    static PerType state;
    return state;
  }
  // Ties the state to the running runtime; called on the main thread only.
  static void BindToRun(engine::Runtime& runtime);
};

template <class T>
void Singleton<T>::BindToRun(engine::Runtime& runtime) {
  PerType& s = State();
  std::lock_guard lock(s._lock);
  if (s.run == &runtime) return;
  s.run = &runtime;
  detail::ResetWhenRunEnds(runtime, [rt = &runtime] {
    PerType& st = State();
    std::lock_guard l(st._lock);
    if (st.run != rt) return;
    st._instance = nullptr;
    st.applicationIsQuitting = false;
    st.run = nullptr;
  });
}

template <class T>
T* Singleton<T>::Instance() {
  PerType& s = State();
  static const std::string typeName = engine::TypeNames::ClassName(typeid(T));
  if (s.applicationIsQuitting.load()) {
    detail::LogDestroyed(typeName);
    return nullptr;
  }
  std::lock_guard lock(s._lock);
  if (T* existing = s._instance.Get()) return existing;

  // Looked up process-wide: Instance() is called from anywhere, components of
  // any scene and code outside all of them, and there is one per type.
  engine::Runtime* runtime = detail::CurrentRuntime();
  if (!runtime) throw std::logic_error("Singleton " + typeName + ": no runtime is running");
  BindToRun(*runtime);

  auto [first, count] = detail::FindLive(
      *runtime, [](const engine::Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
  s._instance = dynamic_cast<T*>(first);
  if (count > 1) {
    detail::LogMoreThanOne();
    return s._instance.Get();
  }
  if (!s._instance) {
    engine::SceneObject* singleton = engine::SceneObject::Create();
    T* created = singleton->AddComponent<T>();
    s._instance = created;
    singleton->SetName("(singleton) " + typeName);
    detail::KeepAcrossScenes(*runtime, singleton);
    detail::LogCreated(typeName, *singleton);
  } else {
    detail::LogFound(*s._instance->OwnerPtr());
  }
  return s._instance.Get();
}

template <class T>
void Singleton<T>::OnSingletonDestroy() {
  if (engine::Runtime* runtime = this->GetRuntime()) BindToRun(*runtime);
  State().applicationIsQuitting = true;
}

}  // namespace dino
