/*
 * Tests a queue of timed actions that one thread pushes and another may take. The tests drain it
 * through TakeAll, which runs each front entry before popping it, so the actions themselves record
 * the order of arrival.
 */
#include "data/TaskLane.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

using dino::TaskLane;

namespace {

// Runs what is published, in order, checking the times never go back.
void TakeAll(TaskLane& lane, int64_t& lastStamp) {
  // The end is read once, so entries pushed during the drain wait for the next call.
  const uint64_t end = lane.Published();
  while (lane.Taken() < end) {
    TaskLane::Entry& e = lane.Front();
    EXPECT_GE(e.stamp, lastStamp);
    lastStamp = e.stamp;
    e.action();
    lane.PopFront();
  }
}

TEST(TaskLaneTest, EntriesComeOutInOrderAcrossBlocksWhileTheProducerGoesOn) {
  TaskLane lane;
  std::vector<int> seen;
  int64_t last = INT64_MIN;
  int next = 0;
  // Takes stop inside and at the end of blocks, pushes resume after them.
  for (int count : {1500, 548, 1, 2600}) {
    for (int i = 0; i < count; ++i, ++next)
      lane.Push(i % 3, [&seen, n = next] { seen.push_back(n); });
    // Positions count from the lane's first push, not from the front: the batch of 1500 ends with
    // 1499 % 3 = 2.
    ASSERT_EQ(lane.At(lane.Published() - 1).framesSkip, (count - 1) % 3);
    TakeAll(lane, last);
  }
  ASSERT_EQ(seen.size(), static_cast<size_t>(next));
  for (int i = 0; i < next; ++i) ASSERT_EQ(seen[i], i);
}

TEST(TaskLaneTest, ALaneGoneReleasesWhatWasNotTaken) {
  auto held = std::make_shared<int>(0);
  {
    TaskLane lane;
    for (int i = 0; i < 2000; ++i) lane.Push(0, [held] {});
    for (int i = 0; i < 1100; ++i) lane.PopFront();
    // Popping frees an action's captures without running it: 2000 - 1100 = 900 copies remain, plus
    // `held` itself.
    EXPECT_EQ(held.use_count(), 901);
  }
  EXPECT_EQ(held.use_count(), 1);
}

TEST(TaskLaneTest, ATakerAlongsideTheProducerSeesEveryEntryInOrder) {
  TaskLane lane;
  constexpr int kCount = 20000;
  std::vector<int> seen;
  int64_t last = INT64_MIN;
  std::thread producer([&] {
    // The producer never touches `seen`; the pushed actions fill it on the test's thread, inside
    // TakeAll.
    for (int i = 0; i < kCount; ++i) lane.Push(0, [&seen, i] { seen.push_back(i); });
  });
  while (seen.size() < static_cast<size_t>(kCount)) TakeAll(lane, last);
  producer.join();
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(seen[i], i);
}

}  // namespace
