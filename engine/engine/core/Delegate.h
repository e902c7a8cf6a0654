#pragma once
// Delegates comparable by target and operation, and events that hold them.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class Delegate {
 public:
  Delegate() = default;

  // Bound to an object and one of its member functions; equal to any other
  // delegate bound to the same object and function.
  template <class T>
  static Delegate Bind(T* target, void (T::*method)(Args...)) {
    Delegate d;
    d.target_ = target;
    static_assert(sizeof(method) <= sizeof(d.method_));
    std::memcpy(d.method_.data(), &method, sizeof(method));
    d.methodSize_ = sizeof(method);
    if constexpr (std::is_base_of_v<Object, T>) d.control_ = target->Control();
    d.call_ = [target, method](Args... args) { (target->*method)(args...); };
    return d;
  }

  // A free function or lambda; equal only to copies of itself.
  static Delegate FromFunction(std::function<void(Args...)> fn) {
    static uint64_t next = 1;
    Delegate d;
    d.token_ = next++;
    d.call_ = std::move(fn);
    return d;
  }

  void operator()(Args... args) const {
    if (!call_) return;
    // A destroyed target is skipped: its object is gone.
    if (control_ && !control_->alive) return;
    call_(args...);
  }

  bool operator==(const Delegate& o) const {
    if (token_ || o.token_) return token_ == o.token_;
    return target_ == o.target_ && methodSize_ == o.methodSize_ &&
           std::memcmp(method_.data(), o.method_.data(), methodSize_) == 0;
  }
  explicit operator bool() const { return static_cast<bool>(call_); }
  const void* Target() const { return target_; }

 private:
  std::function<void(Args...)> call_;
  const void* target_ = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> method_{};
  size_t methodSize_ = 0;
  uint64_t token_ = 0;
  std::shared_ptr<ObjectControl> control_;
};

// Ordered handlers; raising with none does nothing. Handlers added or removed
// while raising take effect from the next raise.
template <class... Args>
class Event {
 public:
  using Handler = Delegate<Args...>;

  void Add(const Handler& h) { handlers_.push_back(h); }
  // Returns the token to remove a lambda listener with.
  Handler Add(std::function<void(Args...)> fn) {
    Handler h = Handler::FromFunction(std::move(fn));
    handlers_.push_back(h);
    return h;
  }
  template <class T>
  void Add(T* target, void (T::*method)(Args...)) {
    Add(Handler::Bind(target, method));
  }
  // Takes out the last entry equal to `h`, if any.
  void Remove(const Handler& h) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (*it == h) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }
  template <class T>
  void Remove(T* target, void (T::*method)(Args...)) {
    Remove(Handler::Bind(target, method));
  }
  void Clear() { handlers_.clear(); }
  size_t Count() const { return handlers_.size(); }
  bool Empty() const { return handlers_.empty(); }

  void Invoke(Args... args) const {
    if (handlers_.empty()) return;
    auto copy = handlers_;
    for (const auto& h : copy) h(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace engine
