/*
 * Checks a list that stores its elements in fixed-size blocks, using shared pointers so that the
 * reference count reveals a missed or doubled destruction.
 */
#include "data/BlockList.h"

#include <gtest/gtest.h>

#include <memory>

using dino::BlockList;

namespace {

// Blocks of three, so a few elements cross block boundaries.
using Small = BlockList<std::shared_ptr<int>, 3>;

TEST(BlockListTest, ElementsKeepTheirOrderAcrossBlocksAndAClearedListFillsAgain) {
  auto held = std::make_shared<int>(0);
  Small list;
  for (int round = 0; round < 2; ++round) {
    const int count = round == 0 ? 7 : 4;
    // Each pass adds two elements: 14 in the first round fill four blocks and part of a fifth, and
    // 8 in the second reach into a third block after the clear.
    for (int i = 0; i < count; ++i) {
      auto p = std::make_shared<int>(i);
      list.push_back(std::move(p));
      list.emplace_back(held);
    }
    ASSERT_EQ(list.size(), static_cast<size_t>(2 * count));
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(*list[2 * i], i);
      EXPECT_EQ(list[2 * i + 1], held);
    }
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(held.use_count(), 1);  // each element destroyed once, none left
  }
}

TEST(BlockListTest, SwapTradesElementsAndTheListReleasesWhatItHoldsWhenDestroyed) {
  auto held = std::make_shared<int>(5);
  Small other;
  {
    Small list;
    for (int i = 0; i < 4; ++i) list.emplace_back(held);
    swap(list, other);
    EXPECT_TRUE(list.empty());
    list.emplace_back(held);  // into the empty list's own blocks
    // Six owners: `held` itself, four elements now in `other` and the one just added to `list`.
    EXPECT_EQ(held.use_count(), 6);
  }
  // Leaving the scope destroyed `list` and its single element, so 6 drops to 5.
  EXPECT_EQ(held.use_count(), 5);
  ASSERT_EQ(other.size(), 4u);
  EXPECT_EQ(other[3], held);
}

}  // namespace
