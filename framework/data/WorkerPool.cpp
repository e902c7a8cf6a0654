#include "data/WorkerPool.h"

#include <thread>

namespace dino {

WorkerPool& WorkerPool::Shared() {
  // Idle workers sleep: one that watched for the next action would burn CPU
  // for as long as it watched after every request.
  static auto* pool = new WorkerPool(std::chrono::seconds(10));
  return *pool;
}

void WorkerPool::Run(std::function<void()> action) {
  bool queued = false;
  std::function<void()> first;  // for a new worker, when no idle one takes it
  {
    std::lock_guard lock(mutex_);
    // Each idle worker takes one queued action; is one left for this one?
    if (idle_ > queue_.size()) {
      queue_.push_back(std::move(action));
      queued = true;
    } else {
      first = std::move(action);
    }
  }
  if (queued) {
    // Outside the lock, or the worker that saw the action waits for it.
    wake_.notify_one();
    return;
  }
  // A new worker starts with the action in hand: should the thread not
  // start, the action is gone with the failure the caller sees, never
  // left queued to run later.
  std::thread([this, first = std::move(first)]() mutable {
    first();
    first = nullptr;
    Work();
  }).detach();
}

void WorkerPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (queue_.empty()) {
      ++idle_;
      const bool got = wake_.wait_for(lock, linger_, [this] { return !queue_.empty(); });
      --idle_;
      if (!got) return;
    }
    std::function<void()> action = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    action();
    action = nullptr;  // what it holds goes before the worker counts as idle
    lock.lock();
  }
}

}  // namespace dino
