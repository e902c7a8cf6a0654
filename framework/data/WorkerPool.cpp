#include "data/WorkerPool.h"

#include <thread>

namespace dino {

WorkerPool& WorkerPool::Shared() {
  // A result's handler often starts the next request at once: a worker that
  // watches for it a moment picks it up without the cost of waking a thread.
  static auto* pool = new WorkerPool(std::chrono::microseconds(500), std::chrono::seconds(10));
  return *pool;
}

void WorkerPool::Run(std::function<void()> action) {
  bool start = false;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
    queued_.store(queue_.size(), std::memory_order_release);
    // Every idle worker takes one action; the ones beyond need a new worker.
    start = queue_.size() > idle_;
  }
  if (start) {
    std::thread([this] { Work(); }).detach();
  } else {
    wake_.notify_one();
  }
}

void WorkerPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (queue_.empty()) {
      ++idle_;
      lock.unlock();
      const auto until = std::chrono::steady_clock::now() + spin_;
      while (queued_.load(std::memory_order_acquire) == 0 &&
             std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
      }
      lock.lock();
      const bool got = wake_.wait_for(lock, linger_, [this] { return !queue_.empty(); });
      --idle_;
      if (!got) return;
    }
    std::function<void()> action = std::move(queue_.front());
    queue_.pop_front();
    queued_.store(queue_.size(), std::memory_order_release);
    lock.unlock();
    action();
    action = nullptr;  // what it holds goes before the worker counts as idle
    lock.lock();
  }
}

}  // namespace dino
