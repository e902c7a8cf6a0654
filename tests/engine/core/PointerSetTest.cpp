#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/PointerSet.h"

namespace {

std::vector<int> Sorted(const engine::PointerSet<int>& set) {
  std::vector<int> out;
  for (int* p : set.Items()) out.push_back(*p);
  std::sort(out.begin(), out.end());
  return out;
}

// Removing from the middle moves the last entry into the gap: its index must
// follow, or the next removal of it takes out the wrong entry.
TEST(PointerSet, AddsOnceAndRemovesAnyEntryLeavingTheOthers) {
  int v[5] = {0, 1, 2, 3, 4};
  engine::PointerSet<int> set;
  for (int& x : v) EXPECT_TRUE(set.Add(&x));
  EXPECT_FALSE(set.Add(&v[2]));
  EXPECT_EQ(set.Size(), 5u);

  EXPECT_TRUE(set.Remove(&v[1]));   // the middle: v[4] moves into its place
  EXPECT_TRUE(set.Remove(&v[4]));   // the moved one
  EXPECT_TRUE(set.Remove(&v[3]));   // now the last
  EXPECT_FALSE(set.Remove(&v[3]));  // gone already
  EXPECT_EQ(Sorted(set), (std::vector<int>{0, 2}));
  EXPECT_TRUE(set.Contains(&v[0]));
  EXPECT_FALSE(set.Contains(&v[4]));

  EXPECT_TRUE(set.Add(&v[4]));
  EXPECT_TRUE(set.Remove(&v[0]));
  EXPECT_TRUE(set.Remove(&v[2]));
  EXPECT_EQ(Sorted(set), (std::vector<int>{4}));
}

}  // namespace
