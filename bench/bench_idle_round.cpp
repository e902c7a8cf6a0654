// An untouched round on the real loop and the real clock, offscreen: after a
// correct drop the next place's glow breathes, then holds still until the
// stuck hint. Counts what a phone left on the round would draw and turn.
#include <cstdio>

#include "support/RealLoopGame.h"

int main() {
  testing_support::RealLoopGame game;
  const testing_support::IdleRoundFigures f = game.MeasureIdleRound();
  if (!f.failed.empty()) {
    std::fprintf(stderr, "bench_idle_round: %s\n", f.failed.c_str());
    return 1;
  }
  std::printf("glow breathes %.1f s at %.1f frames/s; still %.1f s; hint after %.2f s\n",
              f.breatheSeconds, f.breatheFps, f.stillSeconds, f.hintDelay);
  std::printf("ratio idle_round_draws_per_second %.3f goal <= 0\n",
              static_cast<double>(f.stillDraws) / f.stillSeconds);
  std::printf("ratio idle_round_turns_per_second %.3f goal <= 1\n", f.stillTurnsPerSecond);
  std::printf("ratio hint_delay_error_seconds %.3f goal <= 0.5\n",
              f.hintDelay > 8.0 ? f.hintDelay - 8.0 : 8.0 - f.hintDelay);
  std::printf("ratio hint_wiggle_frames_per_10 %.3f goal >= 1\n",
              static_cast<double>(f.wiggleDraws) / 10.0);
  return 0;
}
