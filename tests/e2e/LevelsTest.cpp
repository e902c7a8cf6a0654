// The little and big levels played whole with a finger, a wrong drop in each
// (the middle level is the round GameFlow plays), and stars kept per level.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameRun.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Image.h"
#include "game/DrawingLayout.h"
#include "game/GrownUpSettings.h"
#include "game/PecaControll.h"
#include "game/ProgressStore.h"
#include "game/StuckHint.h"

namespace e2e {
namespace {

// The glow of place k (from 0), drawn in the board's glow layer.
SceneObject* Glow(GameRun& run, int k) {
  const std::string two = (k < 9 ? "0" : "") + std::to_string(k + 1);
  return run.Find("GameCanvas/Board/Brilhos/Brilho" + two);
}

dino::PecaControll* Peca(SceneObject* piece) { return piece->GetComponent<dino::PecaControll>(); }

int Loose(dino::MainGameState& game) {
  return static_cast<int>(std::count_if(game.pecas.begin(), game.pecas.end(), [](auto& p) {
    return p.Get()->ActiveSelf() && !Peca(p.Get())->estaNoLugar;
  }));
}

// From the start screen with `level` chosen by tapping its picture.
void EnterLevelRound(GameRun& run, const std::string& button, int d) {
  run.ReachSelection();
  run.Tap("SelecaoCanvas/Levels/Row/" + button);
  run.Tap("SelecaoCanvas/Cards/Dino" + std::to_string(d));
  run.Run(0.4f);
  ASSERT_TRUE(run.Current<dino::MainGameState>());
}

TEST(Levels, LittleStartsWithSevenInPlaceCountsANearDropAndLetsAMistakeGlideHomeQuietly) {
  GameRun run;
  EnterLevelRound(run, "LevelLittle", 3);
  dino::MainGameState* game = run.Game();
  EXPECT_EQ(game->level, dino::GameLevel::Little);
  EXPECT_EQ(dino::GrownUpSettings::Level(), dino::GameLevel::Little);
  EXPECT_EQ(Loose(*game), 3);
  // The pieces already in place show in the drawing and are never marked.
  EXPECT_EQ(run.Drawer()->numeros.size(), 2u);
  for (auto& p : game->pecas) {
    if (Peca(p.Get())->estaNoLugar) {
      EXPECT_NE(run.Drawer()->numeroSorteado, Peca(p.Get())->Posicao + 1);
    }
  }

  glm::vec2 screen(run.world->runtime().ScreenSize());
  const float shorter = std::min(screen.x, screen.y);
  int errors = run.PlaysOf("error");
  for (int placed = 0; placed < 3; ++placed) {
    int n = run.Drawer()->numeroSorteado;
    ASSERT_GE(n, 1);
    SceneObject* piece = game->pecas[static_cast<size_t>(n - 1)].Get();
    glm::vec2 place = run.ScreenOf(game->pecasFinais[static_cast<size_t>(n - 1)].Get());
    if (placed == 0) {
      // Far off: home again, white all along, not a sound of error.
      glm::vec3 home = piece->GetTransform().Position();
      glm::vec2 away = place + glm::vec2(0.f, place.y > screen.y / 2 ? -0.4f : 0.4f) * shorter;
      run.Drag(piece, away);
      Color c = piece->GetComponent<Image>()->GetColor();
      EXPECT_GT(c.g, 0.9f);
      EXPECT_FALSE(Peca(piece)->estaNoLugar);
      run.Run(1.1f);
      EXPECT_NEAR(glm::distance(piece->GetTransform().Position(), home), 0.f, 1e-3f);
      EXPECT_EQ(run.PlaysOf("error"), errors);
    }
    // Off the centre by most of the reach, still counted.
    glm::vec2 near = place + glm::vec2(0.13f * shorter, 0.f);
    if (near.x > screen.x - 2.f) near.x = place.x - 0.13f * shorter;
    run.Drag(piece, near);
    EXPECT_TRUE(Peca(piece)->estaNoLugar) << "piece " << n;
    run.Run(1.2f);
  }
  run.Run(2.f);
  EXPECT_TRUE(run.Find("GameCanvas/Parabens")->ActiveInHierarchy());
  EXPECT_EQ(run.PlaysOf("error"), errors);
  EXPECT_EQ(dino::ProgressStore().Finished(3, dino::GameLevel::Little), 1);
  EXPECT_EQ(dino::ProgressStore().Finished(3, dino::GameLevel::Middle), 0);

  // The restart button: the little round again, seven in place.
  run.Tap("GameCanvas/Parabens/RestartButton");
  run.Step();
  EXPECT_EQ(Loose(*game), 3);
}

TEST(Levels, BigIsFreeOrderOnOutlinesWithLookAlikesAndAHintThatShowsAPlace) {
  GameRun run;
  EnterLevelRound(run, "LevelBig", 1);
  dino::MainGameState* game = run.Game();
  EXPECT_EQ(game->level, dino::GameLevel::Big);
  EXPECT_EQ(run.Drawer()->numeroSorteado, 0);
  run.Step();
  for (size_t k = 0; k < 10; ++k) {
    SceneObject* place = game->pecasFinais[k].Get();
    EXPECT_TRUE(place->ActiveInHierarchy()) << k;  // every place open
    EXPECT_FALSE(Glow(run, static_cast<int>(k))->ActiveInHierarchy()) << k;
    EXPECT_FALSE(run.Drawer()->numerosFinais[k]->ActiveInHierarchy()) << k;
  }
  // No number is said.
  auto plays = run.world->backend().Audio().Plays();
  EXPECT_EQ(std::count_if(plays.begin(), plays.end(),
                          [](const AudioRecord& r) { return r.clip.rfind("voice_", 0) == 0; }),
            0);

  // Stuck for the usual wait: a piece wiggles and its place glows.
  auto* hint = run.Find("Round")->GetComponent<dino::StuckHint>();
  const int first = run.Drawer()->HintNumber();
  ASSERT_GE(first, 1);
  float turn = 0.f;
  for (int f = 0; f < static_cast<int>(8.2f / kDt); ++f) {
    run.Step();
    turn = std::max(
        turn,
        std::abs(game->pecas[static_cast<size_t>(first - 1)]->GetTransform().LocalEulerAngles().z));
  }
  EXPECT_EQ(hint->HintsShown(), 1);
  EXPECT_GT(turn, 5.f);
  EXPECT_TRUE(Glow(run, first - 1)->ActiveSelf());
  run.Run(2.5f);
  EXPECT_TRUE(Glow(run, first - 1)->ActiveSelf());

  // A wrong drop: piece 1 on the place of piece 2, which looks nothing like it.
  int errors = run.PlaysOf("error");
  SceneObject* one = game->pecas[0].Get();
  run.Drag(one, run.ScreenOf(game->pecasFinais[1].Get()));
  // The touch put the hint's glow away.
  EXPECT_FALSE(Glow(run, first - 1)->ActiveSelf());
  EXPECT_FALSE(Peca(one)->estaNoLugar);
  EXPECT_EQ(run.PlaysOf("error"), errors + 1);
  EXPECT_LT(one->GetComponent<Image>()->GetColor().g, 0.2f);
  run.Run(1.1f);

  // Piece 10 on piece 9's place: they look alike, so it counts.
  SceneObject* ten = game->pecas[9].Get();
  run.Drag(ten, run.ScreenOf(game->pecasFinais[8].Get()));
  EXPECT_TRUE(Peca(ten)->estaNoLugar);
  run.Run(1.2f);
  // The rest from the last to the first: any order goes.
  for (int k = 9; k >= 0; --k) {
    SceneObject* piece = game->pecas[static_cast<size_t>(k)].Get();
    if (Peca(piece)->estaNoLugar) continue;
    run.Drag(piece, run.ScreenOf(game->pecasFinais[static_cast<size_t>(k)].Get()));
    EXPECT_TRUE(Peca(piece)->estaNoLugar) << "piece " << k + 1;
    run.Run(1.2f);
  }
  run.Run(2.f);
  EXPECT_TRUE(run.Find("GameCanvas/Parabens")->ActiveInHierarchy());
  EXPECT_EQ(dino::ProgressStore().Finished(1, dino::GameLevel::Big), 1);

  // Back to the cards: a big star, no other.
  run.Tap("GameCanvas/Parabens/ChooseButton");
  run.Run(0.4f);
  SceneObject* big = run.Find("SelecaoCanvas/Cards/Dino1/StarBig");
  ASSERT_NE(big, nullptr);
  EXPECT_TRUE(big->ActiveInHierarchy());
  SceneObject* middle = run.Find("SelecaoCanvas/Cards/Dino1/Star");
  EXPECT_TRUE(!middle || !middle->ActiveInHierarchy());
}

TEST(Levels, TheMiddleLevelAfterABigRoundMarksOnePlaceAgain) {
  GameRun run;
  EnterLevelRound(run, "LevelBig", 2);
  run.Tap("MenuCanvas/FloatingMenu/ToggleButton");
  run.Run(0.4f);
  run.Tap("MenuCanvas/FloatingMenu/Panel/BackButton");
  run.Run(0.4f);
  run.Tap("SelecaoCanvas/Levels/Row/LevelMiddle");
  run.Tap("SelecaoCanvas/Cards/Dino2");
  run.Run(0.4f);
  run.Step();
  EXPECT_FALSE(run.Drawer()->freeOrder);
  int n = run.Drawer()->numeroSorteado;
  ASSERT_GE(n, 1);
  int shown = 0;
  for (auto& place : run.Game()->pecasFinais) shown += place->ActiveInHierarchy() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(Glow(run, n - 1)->ActiveSelf());
}

}  // namespace
}  // namespace e2e
