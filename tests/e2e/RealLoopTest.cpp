// The game on the real loop and the real clock: frames come at display rate
// while something moves, and none come while nothing does.
#include <gtest/gtest.h>

#include "support/RealLoopGame.h"

namespace e2e {
namespace {

using testing_support::RealLoopGame;

// After a correct drop the next place is marked and its glow breathes at
// display rate, then holds still: the untouched round draws nothing and the
// loop turns about once a second, until the hint wakes it eight seconds after
// the drop and plays in full at display rate.
TEST(RealLoop, TheGlowBreathesThenRestsAndTheHintComesOnTimeInFull) {
  RealLoopGame game;
  const testing_support::IdleRoundFigures f = game.MeasureIdleRound();
  ASSERT_EQ(f.failed, "");
  EXPECT_GE(f.breatheFps, 20.0) << "over " << f.breatheSeconds << " s";
  EXPECT_LE(f.breatheSeconds, 5.0);
  EXPECT_EQ(f.stillDraws, 0u) << "an untouched round draws nothing between hints";
  EXPECT_LE(f.stillTurnsPerSecond, 1.5) << "over " << f.stillSeconds << " s";
  EXPECT_NEAR(f.hintDelay, 8.0, 0.5);
  EXPECT_GE(f.wiggleDraws, 10u);
  EXPECT_EQ(f.afterDraws, 0u);
}

}  // namespace
}  // namespace e2e
