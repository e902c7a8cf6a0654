// The round in portrait: its own arrangement, pieces as big as in landscape,
// and a turn of the screen in the middle of a round.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "GameRun.h"
#include "ScreenRect.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/MainGameState.h"
#include "game/PecaControll.h"

namespace e2e {
namespace {

std::vector<glm::vec2> PieceSizes(GameRun& run) {
  std::vector<glm::vec2> out;
  for (auto& p : run.Game()->pecas) out.push_back(RectOnScreen(p.Get()).Size());
  return out;
}

// Every loose piece on screen, clear of the board and of each other; every
// place on screen.
void ExpectPlayableLayout(GameRun& run) {
  glm::vec2 screen(run.world->runtime().ScreenSize());
  ScreenRect card = RectOnScreen(run.Find("GameCanvas/BoardCard"));
  EXPECT_TRUE(card.Inside(screen)) << "board";
  dino::MainGameState* game = run.Game();
  std::vector<ScreenRect> pieces;
  std::vector<bool> loose;
  for (auto& p : game->pecas) {
    pieces.push_back(RectOnScreen(p.Get()));
    loose.push_back(!p->GetComponent<dino::PecaControll>()->estaNoLugar);
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE("piece " + std::to_string(i + 1));
    EXPECT_TRUE(RectOnScreen(game->pecasFinais[i].Get()).Inside(screen)) << "its place";
    if (!loose[i]) continue;
    EXPECT_TRUE(pieces[i].Inside(screen));
    EXPECT_FALSE(pieces[i].Overlaps(card));
    for (size_t j = i + 1; j < pieces.size(); ++j)
      EXPECT_FALSE(loose[j] && pieces[i].Overlaps(pieces[j])) << "and piece " << j + 1;
  }
}

TEST(Portrait, PiecesAreAtLeastTheirLandscapeSizeAndClearOfTheBoard) {
  for (glm::ivec2 portrait : {glm::ivec2(1080, 2340), glm::ivec2(1536, 2048)}) {
    for (int d : {1, 4, 6}) {
      SCOPED_TRACE(std::to_string(portrait.x) + "x" + std::to_string(portrait.y) + " drawing " +
                   std::to_string(d));
      std::vector<glm::vec2> wide;
      {  // one game at a time: the same device, turned
        GameRun landscape(glm::ivec2(portrait.y, portrait.x));
        landscape.EnterRound(d);
        wide = PieceSizes(landscape);
      }
      GameRun run(portrait);
      run.EnterRound(d);
      std::vector<glm::vec2> tall = PieceSizes(run);
      for (size_t i = 0; i < tall.size(); ++i) {
        EXPECT_GE(tall[i].x, wide[i].x - 0.5f) << "piece " << i + 1;
        EXPECT_GE(tall[i].y, wide[i].y - 0.5f) << "piece " << i + 1;
      }
      ExpectPlayableLayout(run);
    }
  }
}

TEST(Portrait, TurningMidRoundRehomesLoosePiecesAndKeepsTheHeldOneUnderTheFinger) {
  GameRun run(glm::ivec2(2340, 1080));
  run.EnterRound(2);
  run.PlaceMarked();
  dino::MainGameState* game = run.Game();
  // Hold a loose piece that is not the marked one.
  int n = run.Drawer()->numeroSorteado;
  SceneObject* held = nullptr;
  for (auto& p : game->pecas)
    if (!p->GetComponent<dino::PecaControll>()->estaNoLugar && p->ActiveSelf() &&
        p.Get() != game->pecas[static_cast<size_t>(n - 1)].Get()) {
      held = p.Get();
      break;
    }
  ASSERT_NE(held, nullptr);
  glm::vec2 from = run.ScreenOf(held), finger(600.f, 500.f);
  run.world->PointerDown(from);
  run.Step();
  run.world->PointerMove(finger);
  run.Step();

  run.world->backend().SetScreenSize({1080, 2340});
  run.Step(2);
  EXPECT_LT(glm::distance(run.ScreenOf(held), finger), 2.f) << "held piece left the finger";
  // Let go on the empty sky: it flies to its portrait home.
  run.world->PointerMove({540.f, 2300.f});
  run.Step();
  run.world->PointerUp({540.f, 2300.f});
  run.Step();
  run.Run(1.5f);
  ExpectPlayableLayout(run);

  // And the round still plays to its end in portrait.
  for (int left = 9; left > 0; --left) run.PlaceMarked();
  run.Run(3.f);
  EXPECT_TRUE(game->Parabens->ActiveSelf());
}

// The start and selection screens: buttons and cards at least their size on
// the turned screen, all on screen; turning the selection reflows its cards
// into two columns.
TEST(Portrait, StartAndSelectionKeepTheirTargetsLargeAndReflowAsTheScreenTurns) {
  const std::vector<std::string> targets = {
      "InicialCanvas/PlayButton", "InicialCanvas/InstructionsButton", "SelecaoCanvas/Cards/Dino1",
      "SelecaoCanvas/Cards/Dino6", "SelecaoCanvas/BackButton"};
  auto sizes = [&](GameRun& run) {
    std::vector<glm::vec2> out;
    run.ReachStartScreen();
    for (size_t i = 0; i < 2; ++i) out.push_back(RectOnScreen(run.Find(targets[i])).Size());
    run.Tap("InicialCanvas/PlayButton");
    run.Run(0.4f);
    for (size_t i = 2; i < targets.size(); ++i)
      out.push_back(RectOnScreen(run.Find(targets[i])).Size());
    return out;
  };
  for (glm::ivec2 portrait : {glm::ivec2(1080, 2340), glm::ivec2(1536, 2048)}) {
    SCOPED_TRACE(std::to_string(portrait.x) + "x" + std::to_string(portrait.y));
    std::vector<glm::vec2> wide;
    {
      GameRun landscape(glm::ivec2(portrait.y, portrait.x));
      wide = sizes(landscape);
    }
    GameRun run(portrait);
    std::vector<glm::vec2> tall = sizes(run);
    for (size_t i = 0; i < targets.size(); ++i) {
      EXPECT_GE(tall[i].x, wide[i].x - 0.5f) << targets[i];
      EXPECT_GE(tall[i].y, wide[i].y - 0.5f) << targets[i];
    }
    glm::vec2 screen(portrait);
    std::set<int> columns;
    for (int d = 1; d <= 6; ++d) {
      ScreenRect card = RectOnScreen(run.Find("SelecaoCanvas/Cards/Dino" + std::to_string(d)));
      EXPECT_TRUE(card.Inside(screen)) << "card " << d;
      columns.insert(static_cast<int>(std::lround(card.lo.x)));
    }
    EXPECT_EQ(columns.size(), 2u);
    // Turned back to landscape on the spot: the cards spread out again.
    run.world->backend().SetScreenSize({portrait.y, portrait.x});
    run.Step(2);
    columns.clear();
    for (int d = 1; d <= 6; ++d)
      columns.insert(static_cast<int>(std::lround(
          RectOnScreen(run.Find("SelecaoCanvas/Cards/Dino" + std::to_string(d))).lo.x)));
    EXPECT_GE(columns.size(), 3u);
  }
}

}  // namespace
}  // namespace e2e
