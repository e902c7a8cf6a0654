#pragma once
// Base of all behaviour attached to a scene object, with the engine moments.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Runtime;
class SceneObject;
class Transform;
class Routine;
class RoutineState;
using RoutineHandle = std::shared_ptr<RoutineState>;

class Component : public Object {
 public:
  Component();
  ~Component() override;

  SceneObject& Owner() const { return *owner_; }
  SceneObject* OwnerPtr() const { return owner_; }
  Transform& GetTransform() const;
  const std::string& Name() const;
  // The runtime of the owner's scene; null before the component is on an object.
  Runtime* GetRuntime() const;

  // Designer-visible type name (the registered one, else the C++ name).
  std::string TypeName() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object active in the hierarchy.
  bool IsActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;

  // Routines run on this component; all stop when it is disabled or destroyed.
  // Defined with the routines, which stand on the scene graph.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();
  size_t RunningRoutineCount() const;

  // Engine moments.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnBeforeFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnAfterFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // UI hooks.
  virtual void OnRectSizeChanged() {}
  virtual void OnChildrenChanged() {}
  virtual void OnAnimationApplied() {}
  virtual void OnParentChanged() {}

 private:
  // Where the concrete type is known: a kind that declares no OnFrame (or no
  // OnAfterFrame) below Component stays out of that walk, the hot loop of a
  // frame. Components made elsewhere get both walks.
  template <class T>
  void NoteFrameHooksOf() {
    // &T::OnFrame has the type of the class that declared it last; when it
    // can't be named from here, a subclass redeclared it with narrower access.
    if constexpr (requires { &T::OnFrame; })
      wantsHook_[0] = !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
    if constexpr (requires { &T::OnAfterFrame; })
      wantsHook_[1] = !std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>;
  }

  friend class SceneObject;
  friend class Transform;
  friend class Runtime;
  friend class RoutineState;
  friend class Routine;

  SceneObject* owner_ = nullptr;
  // Set by Transform: a component added is told apart without a dynamic_cast.
  Transform* asTransform_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;  // OnEnable called, OnDisable not yet
  bool started_ = false;
  bool destroying_ = false;
  bool queuedFirstFrame_ = false;
  size_t firstFrameSlot_ = 0;         // where it waits in the runtime's first-frame list
  bool wantsHook_[2] = {true, true};  // OnFrame, OnAfterFrame
  int hookSlot_[2] = {-1, -1};
  std::vector<RoutineHandle> routines_;
};

}  // namespace engine
