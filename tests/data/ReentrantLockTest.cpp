#include <gtest/gtest.h>

#include <mutex>
#include <thread>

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

}  // namespace
