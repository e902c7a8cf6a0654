/*
 * Checks a stack of std::any values reached through one shared instance: its order, empty reads,
 * clearing, and lasting from frame to frame.
 */
#include <gtest/gtest.h>

#include <any>

#include "app/History.h"
#include "support/HeadlessFixture.h"

using testing_support::HeadlessTest;

namespace {

class HistoryTest : public HeadlessTest {};

TEST_F(HistoryTest, PushPeekBackAndClear) {
  dino::History* h = dino::History::Instance();
  ASSERT_NE(h, nullptr);
  // An empty history gives an empty any instead of throwing.
  EXPECT_FALSE(h->Peek().has_value());
  EXPECT_FALSE(h->Back().has_value());

  h->Push(0);
  h->Push(1);
  // Peek leaves the value in place, so a second Peek and the Back after it still give 1.
  EXPECT_EQ(std::any_cast<int>(h->Peek()), 1);
  EXPECT_EQ(std::any_cast<int>(h->Peek()), 1);
  EXPECT_EQ(std::any_cast<int>(h->Back()), 1);
  EXPECT_EQ(std::any_cast<int>(h->Back()), 0);
  EXPECT_FALSE(h->Back().has_value());

  h->Push(3);
  h->Push(4);
  h->Clear();
  EXPECT_EQ(h->Count(), 0u);
  EXPECT_FALSE(h->Peek().has_value());
}

TEST_F(HistoryTest, StackLastsAcrossFramesOnTheSameInstance) {
  dino::History::Instance()->Push(7);
  world.Step(3);
  EXPECT_EQ(std::any_cast<int>(dino::History::Instance()->Peek()), 7);
}

}  // namespace
