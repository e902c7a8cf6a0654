/*
 * Checks that the shared pool starts actions without waiting for earlier ones, and that it neither
 * loses nor repeats any when several threads hand them over.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "data/WorkerPool.h"

using dino::WorkerPool;

namespace {

TEST(WorkerPoolTest, ABlockedActionDoesNotHoldUpTheNext) {
  // The first waits for the second: on a pool that queued the second behind
  // it, neither would finish.
  std::promise<void> secondRan;
  std::shared_future<void> second = secondRan.get_future().share();
  std::promise<void> firstDone;
  WorkerPool::Shared().Run([second, &firstDone] {
    second.wait();
    firstDone.set_value();
  });
  WorkerPool::Shared().Run([&secondRan] { secondRan.set_value(); });
  // The time limit turns a deadlock into a failed expectation instead of a hung test.
  EXPECT_EQ(firstDone.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST(WorkerPoolTest, ActionsFromManyThreadsEachRunOnce) {
  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::atomic<int>> runs(kThreads * kEach);
  std::atomic<int> left{kThreads * kEach};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        WorkerPool::Shared().Run([&, n = t * kEach + i] {
          // Each action has its own slot, so thread 2's action 5 counts in 405. Counting before
          // lowering `left` means that `left` at 0 finds the runs already recorded.
          runs[n].fetch_add(1);
          left.fetch_sub(1);
        });
    });
  // Joining only proves that the actions were handed over; the loop below waits for them to run.
  for (auto& th : threads) th.join();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (left.load() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  for (int n = 0; n < kThreads * kEach; ++n) ASSERT_EQ(runs[n].load(), 1) << n;
}

}  // namespace
