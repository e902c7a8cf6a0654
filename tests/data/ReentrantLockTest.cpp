#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "data/ReentrantLock.h"

namespace {

bool OtherThreadGets(dino::ReentrantLock& lock) {
  bool got = false;
  std::thread([&] {
    got = lock.try_lock();
    if (got) lock.unlock();
  }).join();
  return got;
}

TEST(ReentrantLock, HolderTakesItAgainOthersWaitUntilTheLastRelease) {
  dino::ReentrantLock lock;
  lock.lock();
  ASSERT_TRUE(lock.try_lock());
  {
    std::lock_guard again(lock);
    EXPECT_FALSE(OtherThreadGets(lock));
  }
  lock.unlock();
  EXPECT_FALSE(OtherThreadGets(lock));  // still held once
  lock.unlock();
  EXPECT_TRUE(OtherThreadGets(lock));
  // Released by its holder, the lock is not re-entrant for a thread that no
  // longer holds it: taking it afresh still works.
  std::lock_guard fresh(lock);
  EXPECT_FALSE(OtherThreadGets(lock));
}

// Threads that spin meet threads put to sleep by a long hold: every one of
// them must get through (a lost wake-up hangs here) and none may overlap.
TEST(ReentrantLock, ExcludesAndWakesEveryWaiterUnderContention) {
  dino::ReentrantLock lock;
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  long counter = 0;  // plain: only the lock protects it
  std::atomic<bool> done{false};
  std::thread holder([&] {
    while (!done.load()) {
      {
        std::lock_guard hold(lock);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // outlasts any spin
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        std::lock_guard g(lock);
        ++counter;
      }
    });
  }
  for (auto& th : threads) th.join();
  done = true;
  holder.join();
  EXPECT_EQ(counter, long{kThreads} * kRounds);
}

}  // namespace
