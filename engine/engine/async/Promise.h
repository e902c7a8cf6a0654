#pragma once
// A value of type T (or, for Promise<void>, just completion) that arrives
// later. Settled exactly once, by Resolve or Reject; later calls are ignored.
//
// Threads: settling and attaching are thread-safe. Handlers run on the thread
// that settles the promise, or at once on the attaching thread when the promise
// is already settled; progress handlers run on the reporting thread. Code that
// wants its handlers on the main thread settles there (the framework does so
// through its main-thread dispatcher).
//
// Lifetime: copies share one state. A promise holds its handlers only until it
// settles, and a chained promise is held by the one before it, never the other
// way round, so chains form no reference cycles.
#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

template <typename T = void>
class Promise;

namespace promise_detail {

template <typename T>
struct IsPromise : std::false_type {};
template <typename U>
struct IsPromise<Promise<U>> : std::true_type {};

// What a Then handler's result turns into: a returned promise is flattened.
template <typename R>
struct Unwrap {
  using type = R;
};
template <typename U>
struct Unwrap<Promise<U>> {
  using type = U;
};

template <typename T, typename F>
struct ThenResult {
  using type = std::invoke_result_t<F&, const T&>;
};
template <typename F>
struct ThenResult<void, F> {
  using type = std::invoke_result_t<F&>;
};

template <typename F>
struct CatchResult {
  using type = std::invoke_result_t<F&, const std::exception&>;
};
template <typename F>
requires std::is_invocable_v<F&, std::exception_ptr>
struct CatchResult<F> {
  using type = std::invoke_result_t<F&, std::exception_ptr>;
};

// Failure handlers take either the exception_ptr or the exception itself.
template <typename F>
decltype(auto) CallWithError(F& fn, const std::exception_ptr& error) {
  if constexpr (std::is_invocable_v<F&, std::exception_ptr>) {
    return fn(error);
  } else {
    static_assert(std::is_invocable_v<F&, const std::exception&>,
                  "a failure handler takes std::exception_ptr or const std::exception&");
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      return fn(e);
    } catch (...) {
      return fn(std::runtime_error("failure of an unknown kind"));
    }
  }
}

enum class Status { Pending, Resolved, Rejected };

}  // namespace promise_detail

template <typename T>
class Promise {
 public:
  // The stored value; a placeholder for Promise<void>.
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  Promise() : state_(std::make_shared<State>()) {}

  static Promise Resolved(Value value) requires(!std::is_void_v<T>) {
    Promise p;
    p.Resolve(std::move(value));
    return p;
  }
  static Promise Resolved() requires std::is_void_v<T> {
    Promise p;
    p.Resolve();
    return p;
  }
  static Promise Rejected(std::exception_ptr error) {
    Promise p;
    p.Reject(std::move(error));
    return p;
  }

  void Resolve(Value value) const requires(!std::is_void_v<T>) {
    Settle(promise_detail::Status::Resolved, std::move(value), nullptr);
  }
  void Resolve() const requires std::is_void_v<T> {
    Settle(promise_detail::Status::Resolved, std::monostate{}, nullptr);
  }
  void Reject(std::exception_ptr error) const {
    if (!error) error = std::make_exception_ptr(std::runtime_error("rejected without a failure"));
    Settle(promise_detail::Status::Rejected, std::nullopt, std::move(error));
  }
  template <typename E>
  requires std::derived_from<std::decay_t<E>, std::exception>
  void Reject(E&& failure) const { Reject(std::make_exception_ptr(std::forward<E>(failure))); }

  // Reports progress (clamped to 0..1) to the Progress handlers; ignored once settled.
  void ReportProgress(float progress) const {
    std::vector<std::function<void(float)>> handlers;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->status != promise_detail::Status::Pending) return;
      handlers = state_->progress;
    }
    const float p = progress < 0.f ? 0.f : (progress > 1.f ? 1.f : progress);
    for (auto& handler : handlers) {
      try {
        handler(p);
      } catch (const std::exception& e) {
        Log::Error(std::string("Promise progress handler failed: ") + e.what());
      }
    }
  }

  bool IsPending() const { return Current() == promise_detail::Status::Pending; }
  bool IsResolved() const { return Current() == promise_detail::Status::Resolved; }
  bool IsRejected() const { return Current() == promise_detail::Status::Rejected; }

  // Runs fn with the value once resolved. fn may return nothing, a value or a
  // promise (which the result then follows). A rejection, or a failure thrown
  // by fn, rejects the returned promise. Progress is passed on to it.
  template <typename F>
  auto Then(F fn) const {
    using R = typename promise_detail::ThenResult<T, F>::type;
    using U = typename promise_detail::Unwrap<R>::type;
    Promise<U> next;
    Attach([fn = std::move(fn), next](const State& s) mutable {
      if (s.status == promise_detail::Status::Rejected) {
        next.Reject(s.error);
        return;
      }
      try {
        if constexpr (promise_detail::IsPromise<R>::value) {
          Call(fn, s).Follow(next);
        } else if constexpr (std::is_void_v<R>) {
          Call(fn, s);
          next.Resolve();
        } else {
          next.Resolve(Call(fn, s));
        }
      } catch (...) {
        next.Reject(std::current_exception());
      }
    });
    ForwardProgress(next);
    return next;
  }

  // Runs fn with the failure once rejected; fn takes std::exception_ptr or
  // const std::exception&. The returned promise resolves with this one's value,
  // or with fn's result when it returns one (a recovery). A handler returning
  // nothing recovers a Promise<void>; on a Promise<T> it only observes, and the
  // returned promise stays rejected with the same failure.
  template <typename F>
  Promise<T> Catch(F fn) const {
    using R = typename promise_detail::CatchResult<F>::type;
    Promise<T> next;
    Attach([fn = std::move(fn), next](const State& s) mutable {
      if (s.status == promise_detail::Status::Resolved) {
        CopyOutcome(s, next);
        return;
      }
      try {
        if constexpr (std::is_void_v<R>) {
          promise_detail::CallWithError(fn, s.error);
          if constexpr (std::is_void_v<T>) {
            next.Resolve();
          } else {
            next.Reject(s.error);
          }
        } else {
          static_assert(!std::is_void_v<T> && std::is_convertible_v<R, T>,
                        "a recovering failure handler returns the promise's value type");
          next.Resolve(promise_detail::CallWithError(fn, s.error));
        }
      } catch (...) {
        next.Reject(std::current_exception());
      }
    });
    ForwardProgress(next);
    return next;
  }

  // Runs fn on either outcome; the returned promise then settles the same way
  // (or is rejected with what fn throws).
  template <typename F>
  Promise<T> Finally(F fn) const {
    Promise<T> next;
    Attach([fn = std::move(fn), next](const State& s) mutable {
      try {
        fn();
      } catch (...) {
        next.Reject(std::current_exception());
        return;
      }
      CopyOutcome(s, next);
    });
    ForwardProgress(next);
    return next;
  }

  // Adds a progress handler (reports made from now on); returns this promise.
  template <typename F>
  Promise<T> Progress(F fn) const {
    std::lock_guard lock(state_->mutex);
    if (state_->status == promise_detail::Status::Pending)
      state_->progress.emplace_back(std::move(fn));
    return *this;
  }

 private:
  template <typename>
  friend class Promise;

  struct State {
    std::mutex mutex;
    promise_detail::Status status = promise_detail::Status::Pending;
    // Written once under the mutex before status leaves Pending, read-only after.
    std::optional<Value> value;
    std::exception_ptr error;
    std::vector<std::function<void(const State&)>> handlers;
    std::vector<std::function<void(float)>> progress;
  };

  template <typename F>
  static decltype(auto) Call(F& fn, const State& s) {
    if constexpr (std::is_void_v<T>) {
      return fn();
    } else {
      return fn(*s.value);
    }
  }

  static void CopyOutcome(const State& s, const Promise<T>& target) {
    if (s.status == promise_detail::Status::Rejected) {
      target.Reject(s.error);
    } else if constexpr (std::is_void_v<T>) {
      target.Resolve();
    } else {
      target.Resolve(*s.value);
    }
  }

  template <typename U>
  void ForwardProgress(const Promise<U>& target) const {
    Progress([target](float p) { target.ReportProgress(p); });
  }

  // `target` settles as this promise does (a promise returned from a Then handler).
  void Follow(const Promise<T>& target) const {
    ForwardProgress(target);
    Attach([target](const State& s) { CopyOutcome(s, target); });
  }

  promise_detail::Status Current() const {
    std::lock_guard lock(state_->mutex);
    return state_->status;
  }

  void Attach(std::function<void(const State&)> handler) const {
    {
      std::lock_guard lock(state_->mutex);
      if (state_->status == promise_detail::Status::Pending) {
        state_->handlers.push_back(std::move(handler));
        return;
      }
    }
    handler(*state_);
  }

  void Settle(promise_detail::Status status, std::optional<Value> value,
              std::exception_ptr error) const {
    std::vector<std::function<void(const State&)>> handlers;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->status != promise_detail::Status::Pending) return;
      state_->value = std::move(value);
      state_->error = std::move(error);
      state_->status = status;
      handlers.swap(state_->handlers);
      state_->progress.clear();
    }
    for (auto& handler : handlers) handler(*state_);
  }

  std::shared_ptr<State> state_;
};

}  // namespace engine
