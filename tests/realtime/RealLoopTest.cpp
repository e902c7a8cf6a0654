// The game on the real loop and the real clock: frames come at display rate
// while something moves, and none come while nothing does.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform/sdl/SyntheticKeys.h"
#include "engine/ui/Image.h"
#include "game/AccessSettings.h"
#include "game/GrownUpGate.h"
#include "game/KeyboardPlay.h"
#include "game/RoundPicker.h"
#include "game/SwitchScan.h"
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

// One switch on the real clock: the scan steps at its pace with the loop
// resting in between (a frame drawn per step, not at display rate), and two
// presses of Space place the marked piece.
TEST(RealLoop, TheSwitchScanKeepsItsPaceAndRestsBetweenSteps) {
  RealLoopGame game;
  dino::AccessSettings::SetSwitchAccess(true);
  dino::AccessSettings::SetSwitchPace(0.5f);
  ASSERT_TRUE(game.EnterRound());
  auto* scan = game.Find("Access")->GetComponent<dino::SwitchScan>();
  auto* keys = dino::KeyboardPlay::Of(&game.runtime);
  auto* picker = dino::RoundPicker::Of(&game.runtime);
  // The marked place's glow breathes for a few seconds; then only the scan
  // moves (the hint would come eight seconds after the last tap).
  game.Turn(3.3);
  const uint64_t drawn = game.Drawn();
  const uint64_t turns = game.runtime.FrameCount();
  const int before = scan->Steps();
  game.Turn(3.0);
  const int steps = scan->Steps() - before;
  EXPECT_NEAR(steps, 6, 1) << "two steps a second";
  EXPECT_LE(game.Drawn() - drawn, 2u * steps + 2) << "frames only for the steps";
  EXPECT_LE(game.runtime.FrameCount() - turns, 4u * steps + 4) << "the loop rests between";

  // The switch: Space when the scan is on the marked piece, again on its place.
  const auto k = static_cast<size_t>(game.Marked() - 1);
  engine::SceneObject* piece = game.Round()->pecas[k].Get();
  game.Turn(8.0, [&] { return keys->Focused() == piece; });
  ASSERT_EQ(keys->Focused(), piece);
  engine::SyntheticKeys::Press("Space");
  game.Turn(0.1);
  ASSERT_NE(picker->Picked(), nullptr);
  game.Turn(8.0, [&] { return picker->CarriedPlace() == game.Round()->pecasFinais[k].Get(); });
  engine::SyntheticKeys::Press("Return");
  game.Turn(0.1);
  EXPECT_TRUE(piece->GetComponent<dino::PecaControll>()->estaNoLugar);
}

}  // namespace
}  // namespace e2e
