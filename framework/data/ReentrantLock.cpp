#include "data/ReentrantLock.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace dino {
namespace {

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#elif defined(__aarch64__) || defined(__arm__)
  asm volatile("yield");
#endif
}

// About a thousand pauses in all (tens of microseconds): a holder that keeps the lock
// longer (a pass running its actions) is waited for asleep.
constexpr int kSpinRounds = 10;

}  // namespace

bool ReentrantLock::TryAcquire() {
  // Read first: a failed exchange would take the cache line from the holder.
  return locked_.load(std::memory_order_relaxed) == 0 &&
         locked_.exchange(1, std::memory_order_acquire) == 0;
}

void ReentrantLock::Acquired() {
  owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  depth_ = 1;
}

void ReentrantLock::lock() {
  if (owner_.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
    ++depth_;
    return;
  }
  for (int round = 0, pauses = 1; round < kSpinRounds; ++round, pauses *= 2) {
    if (TryAcquire()) return Acquired();
    for (int i = 0; i < pauses; ++i) CpuRelax();
  }
  // Counted before the last look, so a release in between either sees the
  // sleeper and wakes it, or happens before that look, which then succeeds.
  sleepers_.fetch_add(1, std::memory_order_seq_cst);
  while (locked_.exchange(1, std::memory_order_seq_cst) != 0) {
    locked_.wait(1, std::memory_order_relaxed);
  }
  sleepers_.fetch_sub(1, std::memory_order_relaxed);
  Acquired();
}

bool ReentrantLock::try_lock() {
  if (owner_.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
    ++depth_;
    return true;
  }
  if (!TryAcquire()) return false;
  Acquired();
  return true;
}

void ReentrantLock::unlock() {
  if (--depth_ > 0) return;
  owner_.store(std::thread::id(), std::memory_order_relaxed);
  locked_.store(0, std::memory_order_seq_cst);
  if (sleepers_.load(std::memory_order_seq_cst) > 0) locked_.notify_one();
}

}  // namespace dino
