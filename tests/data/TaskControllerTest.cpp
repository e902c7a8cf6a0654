/*
 * Queues tasks on TaskController from the main thread and others, then steps frames by hand to see
 * in which pass, in which order and on which thread they ran. A step makes one pass over the queue
 * on the main thread. A task runs once its frame count is used up and leaves the queue if it
 * succeeds; one that throws stays for the next pass. The "RunActions" log lines give the number of
 * tasks still queued after a run, so they serve as a second witness.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "data/TaskController.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "support/HeadlessFixture.h"

using dino::TaskController;
using testing_support::HeadlessTest;

namespace {

class TaskControllerTest : public HeadlessTest {
 protected:
  TaskController& tc() { return *TaskController::Instance(); }
  // The "RunActions " lines written so far.
  std::vector<std::string> RunLines() {
    std::vector<std::string> out;
    for (auto& l : world.log().Lines())
      if (l.text.rfind("RunActions", 0) == 0) out.push_back(l.text);
    return out;
  }
};

TEST_F(TaskControllerTest, EmptyQueueWritesNothing) {
  tc();
  world.Step(3);
  EXPECT_TRUE(RunLines().empty());
}

TEST_F(TaskControllerTest, FrameCountDecidesThePassThatRunsTheTask) {
  // A pass lowers a waiting task's count by one and runs the task when it finds the count at 0. A
  // count of 3 is lowered in passes 1 to 3 and runs in pass 4; a negative count behaves like 0.
  struct Case {
    int framesSkip;
    int runsInPass;
  } cases[] = {{0, 1}, {1, 2}, {3, 4}, {-5, 1}};
  for (const auto& c : cases) {
    // A fresh world for each case starts the frame count over, so the frame number equals the
    // number of the pass.
    testing_support::HeadlessWorld w;
    int ranIn = 0;
    TaskController::Instance()->RunOnMainThread(
        [&] { ranIn = static_cast<int>(w.runtime().FrameCount()); }, c.framesSkip);
    w.Step(6);
    EXPECT_EQ(ranIn, c.runsInPass) << "count " << c.framesSkip;
  }
}

TEST_F(TaskControllerTest, TasksDueTogetherRunInQueueOrderEachWithItsLine) {
  std::string order;
  tc().RunOnMainThread([&] { order += "a"; }, 0);
  tc().RunOnMainThread([&] { order += "b"; }, 0);
  world.Step();
  EXPECT_EQ(order, "ab");
  // The first task leaves one behind it, the second leaves none.
  EXPECT_EQ(RunLines(), (std::vector<std::string>{"RunActions 1", "RunActions 0"}));
}

TEST_F(TaskControllerTest, SmallLambdasAndFunctionObjectsShareOneOrderAndKeepTheirCounts) {
  // A small lambda is built in place; a function object or a larger capture
  // is moved in. Both kinds go into one queue, counts beside the right task.
  std::string order;
  const std::string c = "c";  // a capture that cannot be built in place
  std::function<void()> b = [&] { order += "b"; };
  tc().RunOnMainThread([&] { order += "a"; });
  tc().RunOnMainThread(b);
  tc().RunOnMainThread([&order, c] { order += c; });
  tc().RunOnMainThread([&] { order += "d"; });
  tc().RunOnMainThread(std::function<void()>([&] { order += "e"; }), 1);
  tc().RunOnMainThread([&] { order += "f"; }, 1);
  tc().RunOnMainThread([&] { order += "g"; });
  world.Step();
  EXPECT_EQ(order, "abcdg");
  world.Step();
  // The tasks e and f each wait one frame, so g overtakes them although it was queued last;
  // between themselves they keep their order.
  EXPECT_EQ(order, "abcdgef");
}

TEST_F(TaskControllerTest, FailingTaskStaysAndIsRetriedEveryPassWithoutStoppingOthers) {
  int attempts = 0, good = 0;
  tc().RunOnMainThread([&] {
    ++attempts;
    throw std::runtime_error("not yet");
  });
  tc().RunOnMainThread([&] { ++good; });
  world.Step();
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(good, 1);
  // Only the successful task writes a line, and the 1 in it is the failed task still in the queue.
  EXPECT_EQ(RunLines(), std::vector<std::string>{"RunActions 1"});
  world.Step(3);
  // One attempt in the first step and one in each of the three that follow.
  EXPECT_EQ(attempts, 4);
  EXPECT_EQ(good, 1);
  EXPECT_EQ(RunLines().size(), 1u);
}

TEST_F(TaskControllerTest, FailingTaskRunsOnceItSucceedsAndIsThenRemoved) {
  int attempts = 0;
  tc().RunOnMainThread([&] {
    if (++attempts < 3) throw std::runtime_error("later");
  });
  world.Step(5);
  // The first two attempts throw and the third succeeds; the two steps left over must not run it
  // again.
  EXPECT_EQ(attempts, 3);
  EXPECT_EQ(RunLines(), std::vector<std::string>{"RunActions 0"});
}

TEST_F(TaskControllerTest, TaskQueuedByAnActionIsVisitedInTheSamePass) {
  std::string order;
  // Passes count from 1, so 0 means the task hasn't run.
  uint64_t laterPass = 0;
  tc().RunOnMainThread([&] {
    order += "a";
    // Goes to the end of the queue, behind b, and is still reached by the pass that is running:
    // hence "abc".
    tc().RunOnMainThread([&] { order += "c"; }, 0);
    tc().RunOnMainThread([&] { laterPass = rt().FrameCount(); }, 1);
  });
  tc().RunOnMainThread([&] { order += "b"; });
  world.Step();
  EXPECT_EQ(order, "abc");
  EXPECT_EQ(laterPass, 0u);
  world.Step(2);
  EXPECT_EQ(laterPass, 2u);  // lowered once in pass 1, ran in pass 2
}

TEST_F(TaskControllerTest, TasksFromOtherThreadsRunOnTheMainThreadInTheirOrder) {
  TaskController& controller = tc();  // made on the main thread first
  const auto mainThread = std::this_thread::get_id();
  constexpr int kThreads = 4, kEach = 200;
  // One list for each thread, because the order is only fixed among tasks from the same thread;
  // tasks of different threads may interleave freely.
  std::vector<std::vector<int>> seen(kThreads);
  bool allOnMain = true;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        TaskController::Instance()->RunOnMainThread([&, t, i] {
          // A plain bool is enough, as long as the tasks do run on the main thread, one after
          // another.
          allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
          seen[t].push_back(i);
        });
    });
  for (auto& th : threads) th.join();
  (void)controller;
  world.Step();
  EXPECT_TRUE(allOnMain);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach));
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(seen[t][i], i);
  }
  EXPECT_EQ(RunLines().back(), "RunActions 0");
}

TEST_F(TaskControllerTest, TasksQueuedOneAfterAnotherFromDifferentThreadsKeepThatOrder) {
  (void)tc();
  constexpr int kThreads = 8, kRounds = 10;
  std::vector<int> seen;
  std::atomic<int> turn{0};
  // All alive at once, taking turns: each queues once the previous has queued.
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // Thread t takes every eighth number from t on: thread 3 queues 3, 11, 19 and so forth.
      for (int n = t; n < kThreads * kRounds; n += kThreads) {
        while (turn.load() != n) std::this_thread::yield();
        TaskController::Instance()->RunOnMainThread([&seen, n] { seen.push_back(n); });
        // The turn is passed on only after the task is queued, so the numbers follow the real
        // order of the calls across all threads.
        turn.store(n + 1);
      }
    });
  for (auto& th : threads) th.join();
  world.Step();
  ASSERT_EQ(seen.size(), static_cast<size_t>(kThreads * kRounds));
  for (int n = 0; n < kThreads * kRounds; ++n) EXPECT_EQ(seen[n], n);
}

TEST_F(TaskControllerTest, ThreadsThatEndHandTheirLanesToNewOnesAndKeepTheOrder) {
  (void)tc();
  // One thread after another, each queueing more than a block's worth, some
  // counting a frame: a new thread takes over an ended one's lane.
  constexpr int kThreads = 5, kEach = 1500;
  std::vector<int> seen;
  for (int t = 0; t < kThreads; ++t)
    std::thread([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // Numbers run on from one thread to the next, 0 to 7499 in all, so their order can be
        // checked across thread boundaries.
        const int n = t * kEach + i;
        TaskController::Instance()->RunOnMainThread([&seen, n] { seen.push_back(n); },
                                                    n % 1000 == 999 ? 1 : 0);
      }
    }).join();
  world.Step();
  // The tasks 999, 1999 and so on up to 6999 wait a frame. That is 7500 / 1000 = 7 of them, which
  // leaves 7493 for the first pass.
  ASSERT_EQ(seen.size(), static_cast<size_t>(kThreads * kEach - kThreads * kEach / 1000));
  world.Step();
  ASSERT_EQ(seen.size(), static_cast<size_t>(kThreads * kEach));
  // In order, the seven that waited a frame in order after the others.
  for (size_t k = 1; k < seen.size(); ++k) {
    // Index 7493 is the one place where the numbers fall: 7499, the last of the first pass, is
    // followed by 999, the first that waited.
    if (k != seen.size() - 7) {
      ASSERT_LT(seen[k - 1], seen[k]) << k;
    }
  }
}

TEST_F(TaskControllerTest, BackgroundWorkHandsItsResultBackThroughTheQueue) {
  const auto mainThread = std::this_thread::get_id();
  std::promise<void> queued;
  bool ranElsewhere = false;
  int result = 0;
  tc().RunOnBackground([&] {
    ranElsewhere = std::this_thread::get_id() != mainThread;
    TaskController::Instance()->RunOnMainThread([&] { result = 42; });
    // Signalled after the task has been queued, so once the wait ends the next step is sure to
    // find it. It also makes ranElsewhere visible to the main thread.
    queued.set_value();
  });
  queued.get_future().wait();
  EXPECT_TRUE(ranElsewhere);
  // Still 0, because queueing alone doesn't run anything; that takes a pass.
  EXPECT_EQ(result, 0);
  world.Step();
  EXPECT_EQ(result, 42);
}

TEST_F(TaskControllerTest, TaskQueuedFromAnotherThreadDuringAPassWaitsForTheNextPass) {
  std::atomic<bool> calling{false};
  std::thread other;
  uint64_t ranIn = 0;
  tc().RunOnMainThread([&] {
    other = std::thread([&] {
      // Raised just before the call, so the running task knows the other thread is about to queue
      // and holds the pass open meanwhile.
      calling = true;
      TaskController::Instance()->RunOnMainThread([&] { ranIn = rt().FrameCount(); });
    });
    while (!calling) std::this_thread::yield();
    // Give a lock that wrongly lets it in every chance to append now.
    for (int i = 0; i < 2000; ++i) std::this_thread::yield();
  });
  world.Step();
  // Joining before the second step makes sure the task is in the queue by then, so it has to run
  // in pass 2.
  other.join();
  EXPECT_EQ(ranIn, 0u);
  world.Step();
  EXPECT_EQ(ranIn, 2u);
}

TEST_F(TaskControllerTest, WorkHandedOverWakesAnIdleLoopUntilItRan) {
  // Reports whether one tick waited, by comparing the backend's count of waits. The redraw request
  // is cleared first, as it could keep the loop awake by itself.
  auto tickSlept = [this] {
    rt().ClearRedraw();
    const int before = world.backend().Waits();
    rt().Tick();
    return world.backend().Waits() > before;
  };
  TaskController& controller = tc();
  rt().Tick();
  ASSERT_TRUE(tickSlept());

  bool ran = false;
  std::thread([&] { controller.RunOnMainThread([&] { ran = true; }); }).join();
  // The task was queued before this tick, so the loop must go straight on to run it; the tick
  // after that is idle again.
  EXPECT_FALSE(tickSlept());
  EXPECT_TRUE(ran);
  EXPECT_TRUE(tickSlept());

  // A task counting frames keeps frames coming at display rate until it has run.
  controller.RunOnMainThread([&] { ran = false; }, 2);
  // Measures a tick by the backend's clock, not by real time.
  auto turnTakes = [this] {
    rt().ClearRedraw();
    const double before = world.backend().Now();
    rt().Tick();
    return world.backend().Now() - before;
  };
  // The count of 2 is lowered in this tick and the next, and the task runs in the third. The first
  // two must therefore last no longer than a frame; 1e-9 allows for rounding.
  EXPECT_LE(turnTakes(), engine::Runtime::kFrameInterval + 1e-9);
  EXPECT_LE(turnTakes(), engine::Runtime::kFrameInterval + 1e-9);
  EXPECT_TRUE(ran);
  EXPECT_GT(turnTakes(), engine::Runtime::kFrameInterval);  // ran: nothing left to wait for
  EXPECT_FALSE(ran);
}

TEST_F(TaskControllerTest, FailingBackgroundActionIsLoggedNotFatal) {
  tc().RunOnBackground([] { throw std::runtime_error("no network"); });
  // Nothing signals that the line has been written, so the log is polled, with a deadline that
  // turns a missing line into a failed check instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!world.log().Contains("background action failed: no network") &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  EXPECT_TRUE(world.log().Contains("TaskController: background action failed: no network"));
}

}  // namespace
