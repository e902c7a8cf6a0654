#pragma once
// Holds at most one current state; changing it exits the old state and
// enters the new one. A change asked for from inside Exit or Enter is ignored.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "states/State.h"

namespace dino {

class StateMachine : public engine::Component {
 public:
  virtual State* CurrentState() const { return _currentState.Get(); }
  virtual void SetCurrentState(State* value) { Transition(value); }

  // The machine's one T, added to its object on first request.
  template <class T>
  T* GetState() {
    static_assert(std::is_base_of_v<State, T>);
    if (T* existing = Owner().GetComponent<T>()) return existing;
    return Owner().AddComponent<T>();
  }
  template <class T>
  void ChangeState() {
    SetCurrentState(GetState<T>());
  }
  virtual void Transition(State* value);

 protected:
  engine::Ref<State> _currentState;
  bool _inTransition = false;
};

}  // namespace dino
