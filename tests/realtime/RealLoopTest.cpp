// The game on the real loop and the real clock: frames come at display rate
// while something moves, and none come while nothing does.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/Image.h"
#include "game/GrownUpGate.h"
#include "support/RealLoopGame.h"

namespace e2e {
namespace {

using namespace engine;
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
  // About a turn a second (a rest ends early for the hint's own time).
  EXPECT_LE(static_cast<double>(f.stillTurns), f.stillSeconds + 2.0)
      << "over " << f.stillSeconds << " s";
  EXPECT_NEAR(f.hintDelay, 8.0, 0.5);
  EXPECT_GE(f.wiggleDraws, 10u);
  EXPECT_EQ(f.afterDraws, 0u);
}

// The grown-ups' padlock: a finger held still sends no events, so only the
// loop's own frames fill its ring, and the check opens after three seconds.
TEST(RealLoop, TheGrownUpsHoldOpensTheCheckAfterThreeSeconds) {
  testing_support::RealLoopGame game;
  ASSERT_TRUE(game.ReachStart());
  SceneObject* padlock = game.Find("InicialCanvas/GrownUps");
  ASSERT_NE(padlock, nullptr);
  auto* gate = padlock->GetComponent<dino::GrownUpGate>();
  SceneObject* ring = game.Find("InicialCanvas/GrownUps/Ring");
  const glm::vec2 p = testing_support::RealLoopGame::ScreenOf(padlock);
  game.mouse.Move(p);
  game.Turn(0.05);
  // A rest before the press does not count towards the hold.
  game.Turn(1.5);
  // A finger held still sends no events: the loop's own frames fill the ring.
  game.mouse.Down(p);
  const double pressed = game.Now();
  std::set<std::string> steps;
  auto watch = [&] {
    if (ring->ActiveInHierarchy()) steps.insert(ring->GetComponent<Image>()->Sprite()->name);
    return gate->CheckShown();
  };
  game.Turn(2.0, watch);
  EXPECT_FALSE(gate->CheckShown());
  game.Turn(3.0, watch);
  EXPECT_EQ(steps.size(), 12u) << "every step of the ring drawn";
  EXPECT_FALSE(ring->ActiveInHierarchy());
  EXPECT_TRUE(gate->CheckShown());
  EXPECT_NEAR(game.Now() - pressed, 3.0, 0.3);
  game.mouse.Up(p);
  game.Turn(0.05);
}

}  // namespace
}  // namespace e2e
