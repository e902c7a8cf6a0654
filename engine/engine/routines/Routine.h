#pragma once
// Resumable routines: lazily started C++20 coroutines run by the frame loop.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

#include "engine/core/Object.h"

namespace engine {

class AsyncOperation;

class Component;
class Routine;

// The running state of one started routine.
class RoutineState : public std::enable_shared_from_this<RoutineState> {
 public:
  ~RoutineState();
  bool IsDone() const { return done_; }
  bool IsRunning() const { return !done_; }
  void Stop();

  // Internal: used by the scheduler and the awaiters.
  void Resume();
  void SetWait(std::function<bool(float dt)> ready, std::function<double()> due = nullptr);
  bool CheckWait(float dt, uint64_t frame);
  // Seconds until a timed wait is due; 0 for a wait polled every frame;
  // negative when nothing here needs a frame (done, or waiting for a child).
  double DueIn() const;
  void WaitForChild(std::shared_ptr<RoutineState> child);
  void Finish();
  Component* Owner() const { return owner_.Get(); }

 private:
  friend class Routine;
  friend class Component;
  std::coroutine_handle<> handle_;
  Ref<Component> owner_;
  std::function<bool(float)> ready_;
  std::function<double()> due_;
  uint64_t waitFrame_ = 0;
  bool waiting_ = false;  // on a timed or polled wait
  bool waitingChild_ = false;
  bool running_ = false;  // inside Resume
  bool done_ = false;
  bool stopRequested_ = false;
  std::weak_ptr<RoutineState> parent_;
};

using RoutineHandle = std::shared_ptr<RoutineState>;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  ~Routine();
  explicit operator bool() const { return static_cast<bool>(handle_); }

  // Starts on `owner`; runs at once up to its first wait.
  RoutineHandle Start(Component& owner);

  // Awaiting a routine starts it on the awaiting routine's owner and waits for it.
  struct Awaiter {
    Routine* routine;
    RoutineHandle child;
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
      return Suspend(h.promise().state);
    }
    void await_resume() const noexcept {}
    bool Suspend(RoutineState* parent);
  };
  Awaiter operator co_await() && { return Awaiter{this, nullptr}; }
  Awaiter operator co_await() & { return Awaiter{this, nullptr}; }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

// Waits resumed by the frame loop's routine step. A timed wait says how long
// it has left, so the loop can rest until then instead of polling.
struct PolledWait {
  std::function<bool(float dt)> ready;
  std::function<double()> due;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    h.promise().state->SetWait(std::move(ready), std::move(due));
  }
  void await_resume() const noexcept {}
};

// Resumes in the first frame in which `seconds` have passed since the wait began.
PolledWait WaitSeconds(float seconds);
// Resumes in the next frame.
PolledWait NextFrame();
// Resumes in the first frame in which `condition` holds.
PolledWait WaitUntil(std::function<bool()> condition);
// Resumes once the operation is done.
PolledWait WaitFor(std::shared_ptr<AsyncOperation> operation);

// Awaiting a started routine's handle waits for it to end.
struct HandleAwaiter {
  RoutineHandle child;
  bool await_ready() const noexcept { return !child || child->IsDone(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    h.promise().state->WaitForChild(child);
  }
  void await_resume() const noexcept {}
};
inline HandleAwaiter operator co_await(const RoutineHandle& h) { return HandleAwaiter{h}; }

}  // namespace engine
