// Stars for finished drawings on the selection cards: kept across runs, a
// damaged file moved aside, cleared only by a long press on the hidden corner.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "GameRun.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ProgressReset.h"
#include "game/ProgressStore.h"
#include "support/RealLoopGame.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

SceneObject* StarOf(GameRun& run, int d) {
  return run.Find("SelecaoCanvas/Cards/Dino" + std::to_string(d) + "/Star");
}

void ExpectStar(GameRun& run, int d, int count) {
  SCOPED_TRACE("card " + std::to_string(d));
  SceneObject* star = StarOf(run, d);
  if (count == 0) {
    EXPECT_TRUE(!star || !star->ActiveInHierarchy());
    return;
  }
  ASSERT_NE(star, nullptr);
  EXPECT_TRUE(star->ActiveInHierarchy());
  EXPECT_EQ(star->Find("Count")->GetComponent<Text>()->GetText(), std::to_string(count));
}

// From the selection screen, or again from the congratulation panel.
void PlayWholeRound(GameRun& run, int d) {
  if (run.Current<dino::MainGameState>()) {
    run.Tap("GameCanvas/Parabens/RestartButton");
  } else {
    run.Tap("SelecaoCanvas/Cards/Dino" + std::to_string(d));
  }
  run.Run(0.4f);
  ASSERT_TRUE(run.Current<dino::MainGameState>());
  for (int i = 0; i < 10; ++i) run.PlaceMarked();
  run.Run(1.f);  // the finished dinosaur's moment, then the panel
  ASSERT_TRUE(run.Find("GameCanvas/Parabens")->ActiveInHierarchy());
}

TEST(Progress, AFinishedDrawingIsStarredAfterARestartAndAGrownUpsLongPressClearsIt) {
  // A folder of our own: each world removes its own when it ends.
  const fs::path dataDir =
      fs::temp_directory_path() / ("dino-progress-" + std::to_string(::getpid()));
  fs::create_directories(dataDir);
  {
    GameRun run({1920, 1080}, dataDir.string());
    run.ReachSelection();
    ExpectStar(run, 2, 0);
    PlayWholeRound(run, 2);
    PlayWholeRound(run, 2);
  }
  GameRun again({1920, 1080}, dataDir.string());
  again.ReachSelection();
  ExpectStar(again, 2, 2);
  ExpectStar(again, 1, 0);

  // A tap and a short press on the hidden corner keep the stars.
  SceneObject* corner = again.Find("SelecaoCanvas/ProgressReset");
  ASSERT_NE(corner, nullptr);
  glm::vec2 p = again.ScreenOf(corner);
  again.Tap("SelecaoCanvas/ProgressReset");
  again.world->PointerDown(p);
  again.Run(2.f);
  again.world->PointerUp(p);
  again.Step();
  ExpectStar(again, 2, 2);
  // Held for three seconds: cleared, on screen and on disk.
  again.world->PointerDown(p);
  again.Run(3.2f);
  again.world->PointerUp(p);
  again.Step();
  ExpectStar(again, 2, 0);
  EXPECT_EQ(dino::ProgressStore().Finished(2), 0);
  DataFolder::ClearOverride();
  fs::remove_all(dataDir);
}

TEST(Progress, ADamagedFileIsMovedAsideWithAWarningAndTheGameStartsOver) {
  GameRun run;
  fs::path dir = run.world->dataDir();
  DataFolder::SetOverride(dir);
  { std::ofstream(dir / "progress.json") << "{\"finished\": {\"2\": \"many\""; }
  run.ReachSelection();
  ExpectStar(run, 2, 0);
  EXPECT_TRUE(fs::exists(dir / "progress.json.damaged"));
  EXPECT_TRUE(run.world->log().Contains("progress"));
  PlayWholeRound(run, 3);
  EXPECT_EQ(dino::ProgressStore().Finished(3), 1);
  DataFolder::ClearOverride();
}

// What the grown-up sees on screen in the corner: the ring's step, the tick.
struct CornerLook {
  std::string ring;  // the ring picture drawn, or empty
  bool done = false;
};
CornerLook LookAtCorner(const engine::RecordingRenderer& rec) {
  CornerLook look;
  for (const auto& c : rec.LastFrame().calls) {
    if (c.sprite.rfind("HOLD_RING_", 0) == 0) look.ring = c.sprite;
    if (c.sprite == "HOLD_DONE") look.done = true;
  }
  return look;
}

TEST(Progress, HoldingTheCornerFillsARingAndATickSaysTheStarsAreCleared) {
  GameRun run;
  run.ReachSelection();
  dino::ProgressStore().RecordFinished(2);
  glm::vec2 p = run.ScreenOf(run.Find("SelecaoCanvas/ProgressReset"));
  auto look = [&] {
    run.world->runtime().RequestRedraw();
    run.Step();
    return LookAtCorner(run.world->backend().Recorder());
  };
  EXPECT_EQ(look().ring, "") << "no ring before a press";
  run.world->PointerDown(p);
  EXPECT_EQ(look().ring, "HOLD_RING_0");
  run.Run(1.5f);
  EXPECT_EQ(look().ring, "HOLD_RING_6") << "half way";
  // Let go early: the ring goes, nothing is cleared.
  run.world->PointerUp(p);
  CornerLook after = look();
  EXPECT_EQ(after.ring, "");
  EXPECT_FALSE(after.done);
  EXPECT_EQ(dino::ProgressStore().Finished(2), 1);

  run.world->PointerDown(p);
  run.Run(2.9f);
  EXPECT_EQ(look().ring, "HOLD_RING_11");
  run.Run(0.2f);
  CornerLook cleared = look();
  EXPECT_EQ(cleared.ring, "") << "the ring makes way for the tick";
  EXPECT_TRUE(cleared.done);
  EXPECT_EQ(dino::ProgressStore().Finished(2), 0);
  run.world->PointerUp(p);
  run.Step();
  run.Run(1.6f);
  EXPECT_FALSE(look().done) << "the tick shows for a moment";
}

// On the real clock: the ring fills at display rate while the finger holds,
// the tick shows, then the screen rests again.
TEST(Progress, OnTheRealLoopTheRingFillsInFullAndTheTickGoesOnTime) {
  testing_support::RealLoopGame game;
  game.Turn(1.3);
  game.Tap(glm::vec2(testing_support::kScreen) / 2.f);  // skips the intro
  game.Turn(1.0, [&] { return game.Find("InicialCanvas/PlayButton") != nullptr; });
  game.Turn(0.6);
  ASSERT_TRUE(game.Tap("InicialCanvas/PlayButton"));
  game.Turn(0.6);
  SceneObject* corner = game.Find("SelecaoCanvas/ProgressReset");
  ASSERT_TRUE(corner && corner->ActiveInHierarchy());
  auto* reset = corner->GetComponent<dino::ProgressReset>();
  SceneObject* ring = game.Find("SelecaoCanvas/ProgressReset/Ring");
  SceneObject* done = game.Find("SelecaoCanvas/ProgressReset/Done");
  const glm::vec2 p = testing_support::RealLoopGame::ScreenOf(corner);
  game.mouse.Move(p);
  game.Turn(0.1);
  game.mouse.Down(p);
  const double pressed = game.Now();
  const uint64_t drawn = game.Drawn();
  std::set<std::string> steps;
  game.Turn(4.0, [&] {
    if (ring->ActiveInHierarchy()) steps.insert(ring->GetComponent<Image>()->Sprite()->name);
    return done->ActiveInHierarchy();
  });
  ASSERT_TRUE(done->ActiveInHierarchy()) << "no tick";
  EXPECT_NEAR(game.Now() - pressed, 3.0, 0.3);
  // Every step of the ring drawn.
  EXPECT_EQ(steps.size(), 12u);
  EXPECT_GE(game.Drawn() - drawn, 12u);
  EXPECT_FALSE(reset->Holding());
  game.mouse.Up(p);
  // Each turn may rest after its frame: the tick went in the frame of the
  // turn that began when it was last seen.
  double lastSeen = game.Now();
  game.Turn(3.0, [&] {
    if (!done->ActiveInHierarchy()) return true;
    lastSeen = game.Now();
    return false;
  });
  EXPECT_FALSE(done->ActiveInHierarchy());
  EXPECT_NEAR(lastSeen - pressed, 3.0 + 1.5, 0.3);
  const uint64_t rested = game.Drawn();
  game.Turn(1.5);
  EXPECT_EQ(game.Drawn() - rested, 0u) << "then the screen rests";
}

}  // namespace
}  // namespace e2e
