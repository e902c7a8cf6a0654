#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/PointerSet.h"

namespace {

// Kept by the set's hash map, and keeping its own place in the set.
struct Plain {
  int value = 0;
};
struct Entry : engine::PointerSetEntry {
  int value = 0;
};

template <class T>
class PointerSetTest : public ::testing::Test {};
using Kinds = ::testing::Types<Plain, Entry>;
TYPED_TEST_SUITE(PointerSetTest, Kinds);

template <class T>
std::vector<int> Sorted(const engine::PointerSet<T>& set) {
  std::vector<int> out;
  for (T* p : set.Items()) out.push_back(p->value);
  std::sort(out.begin(), out.end());
  return out;
}

// Removing from the middle moves the last entry into the gap: its index must
// follow, or the next removal of it takes out the wrong entry.
TYPED_TEST(PointerSetTest, AddsOnceAndRemovesAnyEntryLeavingTheOthers) {
  TypeParam v[5];
  for (int i = 0; i < 5; ++i) v[i].value = i;
  engine::PointerSet<TypeParam> set;
  for (auto& x : v) EXPECT_TRUE(set.Add(&x));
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

// An entry's place names a slot of its own set only: another set with a
// different entry in that slot does not hold it.
TEST(PointerSet, AnEntryIsNotInASetThatHoldsAnotherInItsSlot) {
  Entry a, b;
  engine::PointerSet<Entry> first, second;
  ASSERT_TRUE(first.Add(&a));
  ASSERT_TRUE(second.Add(&b));
  EXPECT_FALSE(second.Contains(&a));
  EXPECT_FALSE(second.Remove(&a));
  EXPECT_TRUE(second.Contains(&b));
  EXPECT_TRUE(first.Remove(&a));
  EXPECT_FALSE(first.Contains(&a));
}

}  // namespace
