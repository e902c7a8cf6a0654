#pragma once
// A lock the holding thread may take again. Waiters spin briefly before they
// sleep: the sections it guards are a few instructions long, and a thread put
// to sleep and woken costs far more than the wait itself.
#include <pthread.h>

#include <atomic>
#include <thread>

namespace dino {

class ReentrantLock {
 public:
  ReentrantLock();
  ~ReentrantLock();
  ReentrantLock(const ReentrantLock&) = delete;
  ReentrantLock& operator=(const ReentrantLock&) = delete;

  void lock();
  bool try_lock();
  void unlock();

 private:
  pthread_mutex_t mutex_;
  // Only the holder writes its own id here, so a thread reading its own id
  // knows it holds the lock.
  std::atomic<std::thread::id> owner_{};
  unsigned depth_ = 0;  // guarded by mutex_
};

}  // namespace dino
