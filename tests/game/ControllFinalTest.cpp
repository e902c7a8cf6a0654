/*
 * Drives the component that draws numbers from valorMin to valorMax in random order and shows the
 * place and marker of the current one. The first frame fills the pool and draws once. Each later
 * draw moves a number from numeros to numerosJaSorteados, and the next frame switches the objects
 * on or off to match. That is why the tests step the world between a change and a look at what is
 * shown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/ControllFinal.h"
#include "support/HeadlessFixture.h"

using namespace dino;
using testing_support::HeadlessTest;

namespace {

class ControllFinalTest : public HeadlessTest {
 protected:
  // A drawer with ten places and markers, its limits set before its first frame.
  ControllFinal* Make(int valorMin, int valorMax) {
    auto* o = world.Create("Drawer");
    auto* d = o->AddComponent<ControllFinal>();
    d->valorMin = valorMin;
    d->valorMax = valorMax;
    for (int i = 0; i < 10; ++i) {
      d->pecasFinais.emplace_back(world.Create("Place", o));
      d->numerosFinais.emplace_back(world.Create("Number", o));
    }
    return d;
  }
  // Counts places and markers together, so one drawn number counts as 2. It reads ten entries of
  // both lists and therefore needs a drawer built by Make.
  static int ShownCount(const ControllFinal& d) {
    int n = 0;
    for (size_t k = 0; k < 10; ++k)
      n += d.pecasFinais[k]->ActiveSelf() + d.numerosFinais[k]->ActiveSelf();
    return n;
  }
};

}  // namespace

TEST_F(ControllFinalTest, ARoundVisitsEveryNumberOnceThenKeepsTheLast) {
  engine::Random::Seed(3);
  ControllFinal* d = Make(1, 10);
  world.Step();
  // The first number was already drawn in the frame above, so nine more calls use up all ten.
  for (int n = 1; n < 10; ++n) d->gerarNumerosAleatorios();
  std::vector<int> drawn = d->numerosJaSorteados;
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(d->numeros.empty());

  int last = d->numeroSorteado;
  d->gerarNumerosAleatorios();  // empty: nothing changes
  world.Step();
  EXPECT_EQ(d->numeroSorteado, last);
  EXPECT_EQ(d->numerosJaSorteados.size(), 10u);
  EXPECT_TRUE(d->pecasFinais[static_cast<size_t>(last - 1)]->ActiveSelf());
  EXPECT_TRUE(d->numerosFinais[static_cast<size_t>(last - 1)]->ActiveSelf());
  EXPECT_EQ(ShownCount(*d), 2);

  std::vector<int> first = d->numerosJaSorteados;
  // The reset draws at once, without a frame: one number is drawn and nine are left.
  d->ResetGame();
  EXPECT_EQ(d->numerosJaSorteados.size(), 1u) << "a fresh permutation";
  EXPECT_EQ(d->numeros.size(), 9u);
  for (int n = 1; n < 10; ++n) d->gerarNumerosAleatorios();
  EXPECT_EQ(d->numeros.size(), 0u);
  EXPECT_NE(d->numerosJaSorteados, first) << "seeded: another order";
}

TEST_F(ControllFinalTest, NoNumberDrawnShowsNoMarker) {
  struct Case {
    int min, max;
  } cases[] = {{5, 4}, {11, 12}};
  // 5..4 is an empty range, so nothing is drawn. 11..12 has numbers, but their indexes 10 and 11
  // lie past the ten places.
  for (const Case& c : cases) {
    ControllFinal* d = Make(c.min, c.max);
    world.Step();
    if (c.min > c.max) {
      EXPECT_TRUE(d->numeros.empty());
      EXPECT_EQ(d->numeroSorteado, 0);
    }
    EXPECT_EQ(ShownCount(*d), 0) << c.min << ".." << c.max;
  }
}

TEST_F(ControllFinalTest, ShortMarkerListsAreSwitchedAsFarAsTheyGo) {
  auto* o = world.Create("Drawer");
  auto* d = o->AddComponent<ControllFinal>();
  d->pecasFinais.emplace_back(world.Create("Only", o));
  // Number 1 belongs to index 0, the only place there is, and there is no marker at all.
  d->numeroSorteado = 1;
  d->valorMax = 0;
  EXPECT_NO_FATAL_FAILURE(world.Step(2));
  EXPECT_TRUE(d->pecasFinais[0]->ActiveSelf());
}

TEST_F(ControllFinalTest, PiecesAlreadyInPlaceAreNeverDrawnAndFreeOrderShowsEveryOpenPlace) {
  engine::Random::Seed(5);
  ControllFinal* d = Make(1, 10);
  world.Step();
  const std::vector<int> placed = {1, 2, 4, 5, 7, 8, 10};
  d->StartWith(placed);
  std::vector<int> drawn;
  // Only 3, 6 and 9 are open, so the fourth pass finds the pool empty and reads the third number
  // again.
  for (int k = 0; k < 4; ++k) {
    drawn.push_back(d->numeroSorteado);
    d->PieceDone(d->numeroSorteado);
  }
  EXPECT_EQ(drawn[3], drawn[2]) << "three drawn, then the last kept";
  drawn.pop_back();
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int>{3, 6, 9}));

  d->freeOrder = true;
  d->StartWith({2, 9});
  EXPECT_EQ(d->numeroSorteado, 0);
  EXPECT_EQ(d->HintNumber(), 1);
  world.Step();
  // Numbers 2 and 9 are placed, which are indexes 1 and 8.
  for (size_t k = 0; k < 10; ++k) {
    EXPECT_EQ(d->pecasFinais[k]->ActiveSelf(), k != 1 && k != 8) << k;
    EXPECT_FALSE(d->numerosFinais[k]->ActiveSelf()) << k;
  }
  d->PieceDone(1);
  world.Step();
  EXPECT_FALSE(d->pecasFinais[0]->ActiveSelf());
  // 2 was placed from the start, so the lowest open number after 1 is 3.
  EXPECT_EQ(d->HintNumber(), 3);
  EXPECT_EQ(d->numeroSorteado, 0);
}
