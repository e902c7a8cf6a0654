#pragma once
// A lock the holding thread may take again. Waiters spin briefly before they
// sleep: the appends it guards are a few instructions long, and a thread put
// to sleep and woken costs far more than the wait itself. A release wakes a
// sleeper only when there is one, so a lock that was contended once does not
// pay a wake-up call on every later release.
#include <atomic>
#include <thread>

namespace dino {

class ReentrantLock {
 public:
  ReentrantLock() = default;
  ReentrantLock(const ReentrantLock&) = delete;
  ReentrantLock& operator=(const ReentrantLock&) = delete;

  void lock();
  bool try_lock();
  void unlock();

 private:
  bool TryAcquire();
  void Acquired();

  std::atomic<int> locked_{0};
  std::atomic<int> sleepers_{0};
  // Only the holder writes its own id here, so a thread reading its own id
  // knows it holds the lock.
  std::atomic<std::thread::id> owner_{};
  unsigned depth_ = 0;  // written by the holder only
};

}  // namespace dino
