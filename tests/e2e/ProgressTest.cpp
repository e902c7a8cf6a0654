// Stars for finished drawings on the selection cards: kept across runs, a
// damaged file moved aside, cleared only in the grown-ups' corner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameRun.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/ProgressStore.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Null when the card has no Star object, which ExpectStar accepts as a card without a star.
SceneObject* StarOf(GameRun& run, int d) {
  return run.Find("SelecaoCanvas/Cards/Dino" + std::to_string(d) + "/Star");
}

// With count 0 the star may be absent or just inactive; above 0 it must show, and its Count child
// must read exactly that number, such as "2".
void ExpectStar(GameRun& run, int d, int count) {
  SCOPED_TRACE("card " + std::to_string(d));
  SceneObject* star = StarOf(run, d);
  if (count == 0) {
    EXPECT_TRUE(!star || !star->ActiveInHierarchy());
    return;
  }
  // Leaves this helper before the pointer is used below; the calling test still goes on.
  ASSERT_NE(star, nullptr);
  EXPECT_TRUE(star->ActiveInHierarchy());
  EXPECT_EQ(star->Find("Count")->GetComponent<Text>()->GetText(), std::to_string(count));
}

// From the selection screen, or again from the congratulation panel.
void PlayWholeRound(GameRun& run, int d) {
  // After an earlier round the game state is still current. d is not used on this branch, so a
  // repeat call must pass the drawing already being played.
  if (run.Current<dino::MainGameState>()) {
    run.Tap("GameCanvas/Parabens/RestartButton");
  } else {
    run.Tap("SelecaoCanvas/Cards/Dino" + std::to_string(d));
  }
  run.Run(0.4f);
  ASSERT_TRUE(run.Current<dino::MainGameState>());
  // Ten drops complete the drawing; the panel checked below depends on the last one.
  for (int i = 0; i < 10; ++i) run.PlaceMarked();
  run.Run(1.f);  // the finished dinosaur's moment, then the panel
  ASSERT_TRUE(run.Find("GameCanvas/Parabens")->ActiveInHierarchy());
}

TEST(Progress, AFinishedDrawingIsStarredAfterARestartAndTheGrownUpsCornerClearsIt) {
  OwnDataFolder data;
  {
    // This game ends with the block, before the next one opens the same folder, so the two stars
    // found later must come from what was saved.
    GameRun run({1920, 1080}, data.Path());
    run.ReachSelection();
    ExpectStar(run, 2, 0);
    PlayWholeRound(run, 2);
    PlayWholeRound(run, 2);
  }
  GameRun again({1920, 1080}, data.Path());
  again.ReachSelection();
  ExpectStar(again, 2, 2);
  ExpectStar(again, 1, 0);

  // Cleared in the grown-ups' corner: a first tap only asks again.
  again.Tap("SelecaoCanvas/BackButton");
  again.Run(0.4f);
  again.OpenCorner();
  again.Tap("GrownUpsCanvas/Corner/Stars/Clear");
  // A fresh store still reads 2, so the first tap has not cleared anything.
  EXPECT_EQ(dino::ProgressStore().Finished(2), 2);
  again.Tap("GrownUpsCanvas/Corner/Stars/Clear");
  again.Tap("GrownUpsCanvas/Corner/CloseButton");
  again.Run(0.4f);
  again.Tap("InicialCanvas/PlayButton");
  again.Run(0.4f);
  ExpectStar(again, 2, 0);
  EXPECT_EQ(dino::ProgressStore().Finished(2), 0);
}

TEST(Progress, ADamagedFileIsMovedAsideWithAWarningAndTheGameStartsOver) {
  OwnDataFolder data;
  const fs::path dir = data.folder.path();
  { std::ofstream(dir / "progress.json") << "{\"finished\": {\"2\": \"many\""; }
  // The game starts after the file is written: cut off before its closing braces, and with text
  // where a count belongs.
  GameRun run({1920, 1080}, data.Path());
  run.ReachSelection();
  ExpectStar(run, 2, 0);
  int aside = 0;
  // rfind from position 0 is a prefix test, and each match adds 1 to the count.
  for (const auto& e : fs::directory_iterator(dir))
    aside += e.path().filename().string().rfind("progress.json.damaged-", 0) == 0;
  EXPECT_EQ(aside, 1);
  EXPECT_TRUE(run.world->log().Contains("progress"));
  // Progress must be recorded again after the damage, counting from 1.
  PlayWholeRound(run, 3);
  EXPECT_EQ(dino::ProgressStore().Finished(3), 1);
}

}  // namespace
}  // namespace e2e
