#pragma once
// An event of the UI kind: listeners set in a scene file (calls with their own
// fixed argument) run first, then listeners added at run time, in order.
#include <functional>

#include "engine/assets/PersistentCalls.h"
#include "engine/core/Delegate.h"

namespace dino {

template <class... Args>
class UIEvent : public engine::PersistentCalls {
 public:
  using Listener = engine::Delegate<Args...>;

  void AddListener(const Listener& l) { listeners_.Add(l); }
  // Returns the token to remove the lambda with.
  Listener AddListener(std::function<void(Args...)> fn) { return listeners_.Add(std::move(fn)); }
  template <class T>
  void AddListener(T* target, void (T::*method)(Args...)) {
    listeners_.Add(target, method);
  }
  void RemoveListener(const Listener& l) { listeners_.Remove(l); }
  template <class T>
  void RemoveListener(T* target, void (T::*method)(Args...)) {
    listeners_.Remove(target, method);
  }
  void RemoveAllListeners() { listeners_.Clear(); }
  size_t ListenerCount() const { return listeners_.Count(); }

  void Invoke(Args... args) const {
    engine::PersistentCalls::Invoke();
    listeners_.Invoke(args...);
  }

 private:
  engine::Event<Args...> listeners_;
};

}  // namespace dino
