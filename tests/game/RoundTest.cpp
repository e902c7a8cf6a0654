/*
 * Plays rounds of the game through a simulated finger and checks what the pieces, places, sounds,
 * panel and menu do. A test picks a piece by the marked place, drags it, steps the world by chosen
 * frame times and reads the components' own fields. Frame times matter throughout, because the
 * wait before the next draw, the flights, the flashes and the panel's sound all depend on them.
 * Some tests set estaNoLugar on all ten pieces and call TestaFinal themselves, which reaches the
 * end of a round without ten drags.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RoundWorld.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/GameButtonAction.h"

using namespace dino;
using game_test::RoundWorld;
using testing_support::HeadlessTest;

namespace {

using Sounds = std::vector<std::string>;

// Opens a fresh round for each test. The scene r is a member built on the base class's world, so
// it stands complete before SetUp runs.
class RoundTest : public HeadlessTest {
 protected:
  void SetUp() override {
    // Seeded before the round opens, so the numbers are drawn in the same order on every run.
    engine::Random::Seed(7);
    world.Step();
    r.main->ShowGame(1);
    world.Step();
  }
  // Plays the marked place with its own piece and waits for the next draw.
  void PlaceMarked() {
    // Kept in a variable because Marked changes once the next number is drawn.
    int k = r.Marked();
    r.DragToPlace(k, k);
    ASSERT_TRUE(r.pieces[static_cast<size_t>(k)]->estaNoLugar) << "piece " << k;
    // Longer than the one second a placed piece waits before the next draw, so another place is
    // marked on return, except after the tenth piece.
    world.Run(1.2f, 0.05f);
  }
  RoundWorld r{world};
};

}  // namespace

TEST_F(RoundTest, EnterRecordsStartPlacesAndShowsOneMarkedPlace) {
  EXPECT_EQ(r.Screen(), r.game);
  EXPECT_TRUE(r.gameCanvas->ActiveSelf());
  ASSERT_EQ(r.game->InitPositions().size(), 10u);
  // The recorded positions follow the order of r.pieces; the restart and leaving tests compare by
  // the same index.
  for (size_t i = 0; i < 10; ++i)
    EXPECT_EQ(r.game->InitPositions()[i], r.pieces[i]->Owner().GetTransform().Position());
  int k = r.Marked();
  ASSERT_GE(k, 0);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(r.places[static_cast<size_t>(i)]->Owner().ActiveSelf(), i == k) << i;
    EXPECT_EQ(r.markers[static_cast<size_t>(i)]->ActiveSelf(), i == k) << i;
  }
}

TEST_F(RoundTest, CorrectDropRevealsThePlaceAndDrawsTheNextAfterMoreThanOneSecond) {
  int k = r.Marked();
  PecaControll* peca = r.pieces[static_cast<size_t>(k)];
  engine::SceneObject& place = r.places[static_cast<size_t>(k)]->Owner();
  // Release frame 0.25 + its own placed step 0.25: timer 0.5 after the frame.
  r.DragToPlace(k, k, 0.25f);
  EXPECT_TRUE(peca->estaNoLugar);
  EXPECT_FALSE(peca->estasegurando);
  EXPECT_FLOAT_EQ(peca->timer, 0.5f);
  EXPECT_EQ(r.Sounds(), Sounds{"correct"});
  auto placeColor = place.GetComponent<engine::Image>()->GetColor();
  EXPECT_EQ(placeColor, engine::Color(100.f, 100.f, 100.f, 1.f));
  EXPECT_EQ(peca->Owner().GetComponent<engine::Image>()->GetColor(),
            engine::Color(255.f, 0.f, 0.f, 0.f));
  EXPECT_FALSE(peca->Owner().GetComponent<engine::Image>()->RaycastTarget());
  EXPECT_LT(place.GetTransform().LocalScale().x, 1.f) << "jumped to half size, growing back";

  // Quarter seconds add up without rounding, so the timer goes 0.5, 0.75, 1, 1.25 and lands
  // exactly on the limit. At 1 nothing is drawn; at 1.25 the piece is hidden and the second number
  // drawn.
  world.Step(1, 0.25f);
  EXPECT_FLOAT_EQ(peca->timer, 0.75f);
  world.Step(1, 0.25f);
  EXPECT_FLOAT_EQ(peca->timer, 1.f);
  EXPECT_TRUE(peca->Owner().ActiveSelf()) << "timer exactly 1 does not draw yet";
  EXPECT_EQ(r.drawer->numerosJaSorteados.size(), 1u);
  world.Step(1, 0.25f);
  EXPECT_FALSE(peca->Owner().ActiveSelf());
  EXPECT_EQ(r.drawer->numerosJaSorteados.size(), 2u);
  EXPECT_NE(r.Marked(), k);
  world.Step();
  EXPECT_FALSE(place.ActiveSelf()) << "the drawer hides the revealed place again";
  EXPECT_NEAR(place.GetTransform().LocalScale().x, 1.f, 0.05f);
}

TEST_F(RoundTest, WrongDropsFlyBackRedWithTheErrorSound) {
  int k = r.Marked();
  // The remainder wraps the last index: with place 9 marked, the other piece is 0.
  int other = (k + 1) % 10;
  PecaControll* wrong = r.pieces[static_cast<size_t>(other)];
  glm::vec3 start = wrong->posIni;
  // Over the marked place, but it is not this piece's place.
  r.DragToPlace(other, k);
  EXPECT_FALSE(wrong->estaNoLugar);
  EXPECT_EQ(r.Sounds(), Sounds{"error"});
  auto* image = wrong->Owner().GetComponent<engine::Image>();
  EXPECT_GT(image->GetColor().r, 1.f) << "flashing red";
  EXPECT_LT(image->GetColor().g, 0.5f);
  EXPECT_NE(wrong->Owner().GetTransform().Position(), start);
  // Both the flight back and the red flash are over within this time.
  world.Run(1.1f, 0.05f);
  EXPECT_NEAR(glm::distance(wrong->Owner().GetTransform().Position(), start), 0.f, 1e-3f);
  // The flash ends at 1 in every channel, while a restart or leaving sets 255; the two whites are
  // not equal when compared.
  EXPECT_EQ(image->GetColor(), engine::Color(1.f, 1.f, 1.f, 1.f));

  // Dropped on empty ground, the marked piece flies back too.
  r.Drag(k, {960, 560});
  EXPECT_FALSE(r.pieces[static_cast<size_t>(k)]->estaNoLugar);
  EXPECT_EQ(r.Sounds(), (Sounds{"error", "error"}));
}

TEST_F(RoundTest, NinePiecesShowNothingTheTenthShowsThePanelWithItsSound) {
  for (int n = 0; n < 9; ++n) PlaceMarked();
  EXPECT_FALSE(r.panel->ActiveSelf());
  Sounds sounds = r.Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "congratulations"), 0);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "correct"), 9);

  // The tenth piece is dropped by hand instead of through PlaceMarked, so the panel and its sound
  // are checked right after the drop, before any wait.
  int last = r.Marked();
  r.DragToPlace(last, last);
  EXPECT_TRUE(r.panel->ActiveSelf());
  EXPECT_EQ(r.Sounds().back(), "congratulations");
  world.Run(0.5f, 0.05f);
  EXPECT_FLOAT_EQ(r.panel->GetTransform().LocalScale().x, 1.f);
  // With the half second before, this passes the draw's one second wait, so a further draw would
  // have shown by now.
  world.Run(1.5f, 0.05f);
  EXPECT_EQ(r.Marked(), last) << "nothing left to draw: the last place stays marked";
  EXPECT_TRUE(r.drawer->numeros.empty());
}

TEST_F(RoundTest, CompletionInASlowFrameIsSilent) {
  // The congratulation is heard only when the last frame took less than 0.2 seconds: 0.19 plays
  // it, exactly 0.2 does not. The panel shows either way.
  struct Case {
    float frame;
    bool sound;
  } cases[] = {{0.19f, true}, {0.2f, false}, {0.5f, false}};
  for (const Case& c : cases) {
    // Plays are recorded until cleared, so without this the sound of the first case would be
    // counted in the later ones.
    world.backend().Audio().Clear();
    for (auto* p : r.pieces) p->estaNoLugar = true;
    // Sets the length of the last frame, which decides whether the TestaFinal call below plays the
    // sound.
    world.Step(1, c.frame);
    r.game->TestaFinal();
    EXPECT_TRUE(r.panel->ActiveSelf()) << c.frame;
    Sounds sounds = r.Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "congratulations"), c.sound ? 1 : 0)
        << c.frame;
    // Hides the panel and takes the pieces off their places, so the next case has to show the
    // panel anew.
    r.game->RestartGame();
  }
}

TEST_F(RoundTest, RestartWhileThePanelShowsHidesItAndResetsTheRound) {
  for (auto* p : r.pieces) p->estaNoLugar = true;
  r.game->TestaFinal();
  world.Run(0.5f, 0.05f);
  ASSERT_TRUE(r.panel->ActiveSelf());
  // Moved by hand so that the reset has a piece to put back.
  r.pieces[3]->Owner().GetTransform().SetPosition({1, 2, 0});
  r.menu->ToggleMenu(true, true);

  // The action is left at its default, which restarts the round; the end of the test switches it
  // to Print.
  auto* restart = r.restartButton->AddComponent<GameButtonAction>();
  restart->game = r.game;
  restart->Execute();
  EXPECT_FALSE(r.panel->ActiveSelf()) << "hidden at once";
  EXPECT_EQ(r.Screen(), r.game) << "the round screen stays current";
  EXPECT_FALSE(r.menu->Open());
  for (size_t i = 0; i < 10; ++i) {
    PecaControll* p = r.pieces[i];
    EXPECT_FALSE(p->estaNoLugar);
    EXPECT_EQ(p->timer, 0.f);
    EXPECT_TRUE(p->Owner().ActiveSelf());
    EXPECT_EQ(p->Owner().GetTransform().Position(), r.game->InitPositions()[i]);
    EXPECT_EQ(p->Owner().GetComponent<engine::Image>()->GetColor(),
              engine::Color(255.f, 255.f, 255.f, 255.f));
    EXPECT_EQ(r.places[i]->Owner().GetComponent<engine::Image>()->GetColor(),
              engine::Color(255.f, 255.f, 255.f, 0.f));
    EXPECT_FALSE(r.places[i]->position);
  }
  EXPECT_EQ(r.drawer->numerosJaSorteados.size(), 1u) << "a fresh order, first number drawn";
  EXPECT_EQ(r.drawer->numeros.size(), 9u);

  // A growth still running from before the restart would lift the scale from 0 during this time.
  world.Run(0.3f, 0.05f);
  EXPECT_EQ(r.panel->GetTransform().LocalScale().x, 0.f);
  for (auto* p : r.pieces) p->estaNoLugar = true;
  r.game->TestaFinal();
  world.Step(1, 0.05f);
  float growing = r.panel->GetTransform().LocalScale().x;
  EXPECT_GT(growing, 0.f);
  EXPECT_LT(growing, 1.f) << "grows again from scale 0";

  restart->action = GameButtonAction::Actions::Print;
  restart->Execute();
  EXPECT_TRUE(r.panel->ActiveSelf()) << "Print does nothing";
}

TEST_F(RoundTest, LeavingStopsEveryTweenAndPutsThePiecesBack) {
  int k = r.Marked();
  int other = (k + 1) % 10;
  r.Drag(other, {960, 560});        // flying back now
  r.menu->ToggleMenu(true, false);  // the menu animating open
  world.Step(1, 0.05f);
  // A width strictly between closed and 850 proves the menu is still animating when the round is
  // left.
  float menuWidth = r.menu->rectTransform->SizeDelta().x;
  ASSERT_GT(menuWidth, 0.f);
  ASSERT_LT(menuWidth, 850.f);

  r.main->ShowInicial();
  EXPECT_EQ(r.Screen(), r.main->mainStates->GetState<MainInicialState>());
  EXPECT_FALSE(r.gameCanvas->ActiveSelf());
  EXPECT_FALSE(r.menu->Owner().ActiveSelf()) << "the menu is shown only with the round";
  PecaControll* p = r.pieces[static_cast<size_t>(other)];
  EXPECT_EQ(p->Owner().GetTransform().Position(),
            r.game->InitPositions()[static_cast<size_t>(other)]);
  // The position was already right at once; running on shows that no flight is left to move the
  // piece afterwards.
  world.Run(1.f, 0.05f);
  EXPECT_EQ(p->Owner().GetTransform().Position(),
            r.game->InitPositions()[static_cast<size_t>(other)]);
  EXPECT_EQ(p->Owner().GetComponent<engine::Image>()->GetColor(),
            engine::Color(255.f, 255.f, 255.f, 255.f))
      << "the flash was stopped, the reset colour stays";
}

TEST_F(RoundTest, PlacedPieceCannotBeDraggedAndRepeatsTheDropOverItsPlace) {
  int k = r.Marked();
  r.DragToPlace(k, k);
  PecaControll* p = r.pieces[static_cast<size_t>(k)];
  // Taken after the drop, so it is the position as placed and not the start position.
  glm::vec3 at = p->Owner().GetTransform().Position();
  glm::vec2 place = r.ScreenOf(r.places[static_cast<size_t>(k)]->Owner());
  // A tap on it is no drop; a drag away and back, within its second, is.
  r.w.PointerDown(place);
  r.w.Step(1, 0.05f);
  r.w.PointerUp(place);
  r.w.Step(1, 0.05f);
  EXPECT_EQ(r.Sounds(), (Sounds{"correct"}));
  r.w.PointerDown(place);
  r.w.Step(1, 0.05f);
  r.w.PointerMove(place + glm::vec2(300.f, 0.f));
  r.w.Step(1, 0.05f);
  r.w.PointerMove(place);
  r.w.Step(1, 0.05f);
  r.w.PointerUp(place);
  r.w.Step(1, 0.05f);
  EXPECT_EQ(p->Owner().GetTransform().Position(), at) << "a placed piece does not move";
  EXPECT_EQ(r.Sounds(), (Sounds{"correct", "correct"}));
}
