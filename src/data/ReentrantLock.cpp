/*
 * Adds an owner and a depth count to a pthread mutex: the first lock takes the mutex, further ones
 * by the same thread only count, and the last unlock releases it.
 */
#include "data/ReentrantLock.h"

#include <system_error>

namespace dino {

ReentrantLock::ReentrantLock() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
#if defined(PTHREAD_ADAPTIVE_MUTEX_INITIALIZER_NP)
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ADAPTIVE_NP);
#endif
  const int rc = pthread_mutex_init(&mutex_, &attr);
  pthread_mutexattr_destroy(&attr);
  // Thrown only after the attribute object is destroyed, since no destructor would do it.
  if (rc != 0) throw std::system_error(rc, std::generic_category(), "ReentrantLock");
}

ReentrantLock::~ReentrantLock() { pthread_mutex_destroy(&mutex_); }

void ReentrantLock::lock() {
  const auto me = std::this_thread::get_id();
  // Relaxed is enough: a thread always sees its own last store, and the mutex orders the guarded
  // data.
  if (owner_.load(std::memory_order_relaxed) == me) {
    ++depth_;
    return;
  }
  pthread_mutex_lock(&mutex_);
  owner_.store(me, std::memory_order_relaxed);
  depth_ = 1;
}

bool ReentrantLock::try_lock() {
  const auto me = std::this_thread::get_id();
  if (owner_.load(std::memory_order_relaxed) == me) {
    ++depth_;
    return true;
  }
  if (pthread_mutex_trylock(&mutex_) != 0) return false;
  owner_.store(me, std::memory_order_relaxed);
  depth_ = 1;
  return true;
}

void ReentrantLock::unlock() {
  // For the holder only. Two locks make depth 2; the first unlock leaves 1 and keeps the mutex.
  if (--depth_ > 0) return;
  // Cleared while the mutex is still held, or it could wipe out the next holder's id.
  owner_.store(std::thread::id(), std::memory_order_relaxed);
  pthread_mutex_unlock(&mutex_);
}

}  // namespace dino
