// A stuck child gets a hint: the marked place's piece wiggles and the place
// pulses after eight seconds without a correct drop, again every eight
// seconds, and any touch starts the wait over.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/StuckHint.h"

namespace e2e {
namespace {

struct HintRun : GameRun {
  HintRun() {
    ReachSelection();
    Tap("SelecaoCanvas/Cards/Dino1");
    Run(0.4f);
  }
  dino::StuckHint* Hint() { return Find("Round")->GetComponent<dino::StuckHint>(); }
  SceneObject* Marked(std::vector<engine::Ref<SceneObject>>& list) {
    return list[static_cast<size_t>(Drawer()->numeroSorteado - 1)].Get();
  }
  // The largest turn of any piece and the largest scale of the marked place
  // seen over `seconds`, and which piece turned.
  struct Seen {
    float turn = 0.f, scale = 0.f;
    SceneObject* turned = nullptr;
  };
  Seen Watch(float seconds) {
    Seen seen;
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) {
      Step();
      for (auto& p : Game()->pecas) {
        float turn = std::abs(p.Get()->GetTransform().LocalEulerAngles().z);
        if (turn > seen.turn) seen = {turn, seen.scale, p.Get()};
      }
      seen.scale = std::max(seen.scale, Marked(Game()->pecasFinais)->GetTransform().LocalScale().x);
    }
    return seen;
  }
};

TEST(StuckHint, TheMarkedPiecesWiggleComesAfterEightIdleSecondsAndAgainEveryEight) {
  HintRun run;
  ASSERT_TRUE(run.Current<dino::MainGameState>());
  HintRun::Seen before = run.Watch(7.6f);
  EXPECT_EQ(run.Hint()->HintsShown(), 0);
  EXPECT_EQ(before.turn, 0.f);
  EXPECT_FLOAT_EQ(before.scale, 1.f);

  HintRun::Seen hint = run.Watch(1.2f);
  EXPECT_EQ(run.Hint()->HintsShown(), 1);
  EXPECT_GT(hint.turn, 5.f);
  EXPECT_EQ(hint.turned, run.Marked(run.Game()->pecas));
  EXPECT_GT(hint.scale, 1.1f);
  // Settled straight and at its size again.
  EXPECT_EQ(run.Marked(run.Game()->pecas)->GetTransform().LocalEulerAngles().z, 0.f);
  EXPECT_FLOAT_EQ(run.Marked(run.Game()->pecasFinais)->GetTransform().LocalScale().x, 1.f);

  run.Run(6.5f);
  EXPECT_EQ(run.Hint()->HintsShown(), 1);
  run.Run(1.f);
  EXPECT_EQ(run.Hint()->HintsShown(), 2);
}

TEST(StuckHint, ATouchOrACorrectDropStartsTheWaitOverAndTheInstructionsHoldIt) {
  HintRun run;
  run.Run(5.f);
  // A touch on the empty screen.
  run.world->PointerDown({960, 40});
  run.Step();
  run.world->PointerUp({960, 40});
  run.Run(5.f);
  EXPECT_EQ(run.Hint()->HintsShown(), 0);
  run.Run(3.5f);
  EXPECT_EQ(run.Hint()->HintsShown(), 1);

  // Not while the instructions are open over the round.
  run.Controller()->ToggleInstrucoes(true);
  run.Run(10.f);
  EXPECT_EQ(run.Hint()->HintsShown(), 1);
  run.Controller()->ToggleInstrucoes(false);
  run.Run(5.f);
  run.PlaceMarked();  // ends 1.2 s after the drop
  run.Run(6.f);
  EXPECT_EQ(run.Hint()->HintsShown(), 1);
  run.Run(1.5f);
  EXPECT_EQ(run.Hint()->HintsShown(), 2);
}

}  // namespace
}  // namespace e2e
