#pragma once
// Threads kept for background actions, so that an action does not pay for a
// new thread: an idle worker takes it, and a new worker starts only when all
// are busy, so a slow action never holds up another. A worker that stays idle
// for a while ends. Safe from any thread.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace dino {

class WorkerPool {
 public:
  // The process-wide pool, never destroyed: its workers may still be ending
  // while the process exits.
  static WorkerPool& Shared();

  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs `action` once on a worker; nothing waits for it. The action must
  // not throw. Throws std::system_error, with `action` dropped, when a
  // needed thread cannot start.
  void Run(std::function<void()> action);

 private:
  // Private: a pool must outlive its workers, which only Shared() does.
  explicit WorkerPool(std::chrono::milliseconds linger) : linger_(linger) {}
  void Work();

  const std::chrono::milliseconds linger_;  // an idle worker sleeps this long before it ends
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::size_t idle_ = 0;  // workers not running an action
};

}  // namespace dino
