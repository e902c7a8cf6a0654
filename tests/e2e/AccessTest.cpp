// Whole rounds without dragging a finger: by keys alone, by one switch, by
// tap-to-pick, and by two fingers at once; and the focus ring as drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameRun.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/AccessSettings.h"
#include "game/DrawingLayout.h"
#include "game/FocusRing.h"
#include "game/KeyboardPlay.h"
#include "game/MainSelecaoState.h"
#include "game/PecaControll.h"
#include "game/RoundPicker.h"

using namespace engine;

namespace {

using e2e::GameRun;
using e2e::kDt;

struct AccessRun : GameRun {
  using GameRun::GameRun;

  dino::KeyboardPlay* Keys() { return dino::KeyboardPlay::Of(&world->runtime()); }
  dino::RoundPicker* Picker() { return dino::RoundPicker::Of(&world->runtime()); }
  dino::FocusRing* Ring() { return dino::FocusRing::Of(&world->runtime()); }

  void Press(NavKey k) {
    world->Navigate(k);
    Step();
  }
  // Tab until `target` has the focus; false when it never comes.
  bool TabTo(SceneObject* target) {
    for (int i = 0; i < 30; ++i) {
      if (Keys()->Focused() == target) return true;
      Press(NavKey::Next);
    }
    return Keys()->Focused() == target;
  }
  // Frames until `done`, for at most `seconds`.
  bool Until(const std::function<bool()>& done, float seconds) {
    for (float t = 0.f; t < seconds; t += kDt) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  SceneObject* MarkedPiece() {
    return Game()->pecas[static_cast<size_t>(Drawer()->numeroSorteado - 1)].Get();
  }
  SceneObject* MarkedPlace() {
    return Game()->pecasFinais[static_cast<size_t>(Drawer()->numeroSorteado - 1)].Get();
  }
  int Placed() {
    int n = 0;
    for (auto& p : Game()->pecas) n += p->GetComponent<dino::PecaControll>()->estaNoLugar;
    return n;
  }
  void TapAt(glm::vec2 p) {
    world->PointerMove(p);
    Step();
    world->PointerDown(p);
    Step();
    world->PointerUp(p);
    Step();
  }
  // A click as a mouse gives it when the loop is slower than the button:
  // move, press and release in one frame.
  void ClickAt(glm::vec2 p) {
    world->PointerDown(p);
    world->PointerUp(p);
    Step();
  }
  void ExpectFinished() {
    EXPECT_EQ(Placed(), 10);
    Run(4.f);
    EXPECT_TRUE(Find("GameCanvas/Parabens")->ActiveSelf());
    EXPECT_EQ(PlaysOf("error"), 0);
  }
};

TEST(Access, AWholeGameByKeysAlone) {
  AccessRun run;
  run.Run(6.f);
  ASSERT_TRUE(run.Current<dino::MainInicialState>());
  ASSERT_TRUE(run.TabTo(run.Find("InicialCanvas/PlayButton")));
  EXPECT_TRUE(run.Ring()->Visible());
  run.Press(NavKey::Activate);
  run.Run(0.6f);
  ASSERT_TRUE(run.Current<dino::MainSelecaoState>());
  ASSERT_TRUE(run.TabTo(run.Find("SelecaoCanvas/Cards/Dino2")));
  run.Press(NavKey::Activate);
  run.Run(0.6f);
  ASSERT_TRUE(run.Current<dino::MainGameState>());

  // A wrong place first: the arrow carries the piece past the marked place.
  {
    SceneObject* piece = run.MarkedPiece();
    ASSERT_TRUE(run.TabTo(piece));
    run.Press(NavKey::Activate);
    ASSERT_EQ(run.Picker()->CarriedPlace(), run.MarkedPlace()) << "the marked place comes first";
    EXPECT_LT(glm::distance(run.ScreenOf(piece), run.ScreenOf(run.MarkedPlace())), 2.f);
    EXPECT_EQ(run.Ring()->Target(), piece);
    run.Press(NavKey::Right);
    EXPECT_NE(run.Picker()->CarriedPlace(), run.MarkedPlace());
    run.Press(NavKey::Activate);
    run.Run(1.2f);
    EXPECT_EQ(run.PlaysOf("error"), 1);
    EXPECT_FALSE(piece->GetComponent<dino::PecaControll>()->estaNoLugar);
    // Escape puts a picked piece back, and stays in the round.
    run.Press(NavKey::Activate);
    ASSERT_NE(run.Picker()->Picked(), nullptr);
    run.world->KeyPress(true);
    run.Step();
    run.Run(0.3f);
    EXPECT_EQ(run.Picker()->Picked(), nullptr);
    EXPECT_TRUE(run.Current<dino::MainGameState>());
    EXPECT_EQ(run.PlaysOf("error"), 1) << "putting back is no wrong drop";
  }
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(run.TabTo(run.MarkedPiece())) << i;
    run.Press(NavKey::Activate);
    run.Press(NavKey::Activate);
    run.Run(1.2f);
  }
  EXPECT_EQ(run.Placed(), 10);
  EXPECT_EQ(run.PlaysOf("error"), 1);
  run.Run(4.f);
  EXPECT_TRUE(run.Find("GameCanvas/Parabens")->ActiveSelf());

  // The menu by keys: open it, and its buttons take the focus.
  ASSERT_TRUE(run.TabTo(run.Find("GameCanvas/Parabens/ChooseButton")));
  run.Press(NavKey::Activate);
  run.Run(0.6f);
  EXPECT_TRUE(run.Current<dino::MainSelecaoState>());
}

// Keys pressed blind and quickly, as by someone who cannot see the board (or
// an outside driver): each next piece picked up and dropped over the marked
// place at once, wrong ones flying home meanwhile, ends the round.
TEST(Access, QuickBlindKeysEndTheRound) {
  AccessRun run;
  run.EnterRound(1);
  int tries = 0;
  for (; tries < 300 && run.Placed() < 10; ++tries) {
    run.Press(NavKey::Next);
    run.Press(NavKey::Activate);
    run.Press(NavKey::Activate);
    run.Run(0.1f);
    // In step: each turn ends with nothing picked up.
    ASSERT_EQ(run.Picker()->Picked(), nullptr) << "try " << tries;
  }
  // Each turn tries the next piece: about half the loose ones a place.
  EXPECT_EQ(run.Placed(), 10) << tries << " tries";
  EXPECT_LT(tries, 80);
  run.Run(4.f);
  EXPECT_TRUE(run.Find("GameCanvas/Parabens")->ActiveSelf());
}

TEST(Access, KeysOpenTheFloatingMenuAndReachItsButtons) {
  AccessRun run;
  run.EnterRound(1);
  ASSERT_TRUE(run.TabTo(run.Find("MenuCanvas/FloatingMenu/ToggleButton")));
  run.Press(NavKey::Activate);
  run.Run(0.5f);
  ASSERT_TRUE(run.Controller()->floatingMenu.Get()->Open());
  // Shut again at once: while it shrinks its buttons take no focus.
  run.Press(NavKey::Activate);
  ASSERT_FALSE(run.Controller()->floatingMenu.Get()->Open());
  SceneObject* panel = run.Find("MenuCanvas/FloatingMenu/Panel");
  for (int i = 0; i < 12; ++i) {
    run.Press(NavKey::Next);
    ASSERT_NE(run.Keys()->Focused(), nullptr);
    EXPECT_FALSE(run.Keys()->Focused()->IsDescendantOf(panel)) << run.Keys()->Focused()->Name();
  }
  run.Run(0.5f);
  ASSERT_TRUE(run.TabTo(run.Find("MenuCanvas/FloatingMenu/ToggleButton")));
  run.Press(NavKey::Activate);
  run.Run(0.5f);
  ASSERT_TRUE(run.TabTo(run.Find("MenuCanvas/FloatingMenu/Panel/BackButton")));
  run.Press(NavKey::Activate);
  run.Run(0.6f);
  EXPECT_TRUE(run.Current<dino::MainSelecaoState>());
}

TEST(Access, AWholeGameByOneSwitch) {
  AccessRun run;
  dino::AccessSettings::SetSwitchAccess(true);
  dino::AccessSettings::SetSwitchPace(0.5f);
  run.Run(6.f);
  // The switch only: wait for the scan to reach what is wanted, then press.
  auto pressWhen = [&](const std::function<bool()>& ready) {
    ASSERT_TRUE(run.Until(ready, 30.f));
    run.Press(NavKey::Activate);
  };
  auto focused = [&](const std::string& path) {
    return [&run, path] { return run.Keys()->Focused() == run.Find(path); };
  };
  pressWhen(focused("InicialCanvas/PlayButton"));
  run.Run(0.6f);
  pressWhen(focused("SelecaoCanvas/Cards/Dino1"));
  run.Run(0.6f);
  ASSERT_TRUE(run.Current<dino::MainGameState>());
  for (int i = 0; i < 10; ++i) {
    pressWhen([&] { return run.Keys()->Focused() == run.MarkedPiece(); });
    ASSERT_EQ(run.Picker()->CarriedPlace(), run.MarkedPlace());
    // The scan goes round the places and past the piece's home (a press
    // there would put it back).
    ASSERT_TRUE(run.Until([&] { return !run.Picker()->Carried(); }, 30.f));
    EXPECT_NE(run.Picker()->Picked(), nullptr);
    pressWhen([&] { return run.Picker()->CarriedPlace() == run.MarkedPlace(); });
    run.Run(1.2f);
  }
  run.ExpectFinished();
}

TEST(Access, AWholeRoundByTapToPick) {
  AccessRun run;
  dino::AccessSettings::SetHoldFreeDragging(true);
  run.EnterRound(3);
  // A tap off the board puts the piece back; one on the board away from the
  // place is a wrong drop.
  run.TapAt(run.ScreenOf(run.MarkedPiece()));
  ASSERT_EQ(run.Picker()->Picked(), run.MarkedPiece()->GetComponent<dino::PecaControll>());
  EXPECT_EQ(run.Ring()->Target(), run.MarkedPiece());
  run.TapAt({5.f, 5.f});
  EXPECT_EQ(run.Picker()->Picked(), nullptr);
  EXPECT_EQ(run.PlaysOf("error"), 0);
  for (int i = 0; i < 10; ++i) {
    run.TapAt(run.ScreenOf(run.MarkedPiece()));
    run.TapAt(run.ScreenOf(run.MarkedPlace()));
    run.Run(1.2f);
  }
  run.ExpectFinished();
}

// A wrong piece tapped onto the marked place flies home; the right one tapped
// next still lands (the wrong one's flight must not keep the place).
TEST(Access, TapToPickAfterAWrongPieceOnTheMarkedPlace) {
  AccessRun run;
  dino::AccessSettings::SetHoldFreeDragging(true);
  run.EnterRound(1);
  const int n = run.Drawer()->numeroSorteado - 1;
  auto alike = run.Game()->drawingLayout.Get()->LookAlikes(n);
  int w = (n + 1) % 10;
  while (std::find(alike.begin(), alike.end(), w) != alike.end()) w = (w + 1) % 10;
  SceneObject* wrong = run.Game()->pecas[static_cast<size_t>(w)].Get();
  // Taps over frames, and clicks each within one frame.
  for (bool oneFrame : {false, true}) {
    auto tap = [&](glm::vec2 p) { oneFrame ? run.ClickAt(p) : run.TapAt(p); };
    for (bool quick : {true, false}) {
      tap(run.ScreenOf(wrong));
      ASSERT_EQ(run.Picker()->Picked(), wrong->GetComponent<dino::PecaControll>()) << oneFrame;
      tap(run.ScreenOf(run.MarkedPlace()));
      EXPECT_EQ(run.Picker()->Picked(), nullptr) << oneFrame;
      // The next tap while the wrong piece is still flying home, or after.
      run.Run(quick ? 0.1f : 1.2f);
    }
  }
  EXPECT_EQ(run.PlaysOf("error"), 4);
  run.ClickAt(run.ScreenOf(run.MarkedPiece()));
  ASSERT_EQ(run.Picker()->Picked(), run.MarkedPiece()->GetComponent<dino::PecaControll>());
  run.ClickAt(run.ScreenOf(run.MarkedPlace()));
  EXPECT_TRUE(run.MarkedPiece()->GetComponent<dino::PecaControll>()->estaNoLugar);
}

// Clicks blind and quick with hold-free dragging: each piece's home, then its
// own place, in turn; it lands when that place is the marked one. The piece
// tried before is still flying home over the board meanwhile and must not
// catch the tap meant for the place.
TEST(Access, QuickBlindClicksEndTheRound) {
  AccessRun run;
  dino::AccessSettings::SetHoldFreeDragging(true);
  run.EnterRound(1);
  std::vector<glm::vec2> homes, places;
  for (size_t k = 0; k < 10; ++k) {
    homes.push_back(run.ScreenOf(run.Game()->pecas[k].Get()));
    places.push_back(run.ScreenOf(run.Game()->pecasFinais[k].Get()));
  }
  int tries = 0;
  for (; tries < 300 && run.Placed() < 10; ++tries) {
    const size_t k = static_cast<size_t>(tries) % 10;
    run.ClickAt(homes[k]);
    run.Run(0.05f);
    run.ClickAt(places[k]);
    run.Run(0.1f);
  }
  EXPECT_EQ(run.Placed(), 10) << tries << " tries";
  EXPECT_LT(tries, 150);
  run.Run(4.f);
  EXPECT_TRUE(run.Find("GameCanvas/Parabens")->ActiveSelf());
}

TEST(Access, WithoutHoldFreeDraggingATapPicksNothing) {
  AccessRun run;
  run.EnterRound(1);
  run.TapAt(run.ScreenOf(run.MarkedPiece()));
  EXPECT_EQ(run.Picker()->Picked(), nullptr);
}

// Two fingers, each with its own piece, moving and lifting in the same frames.
TEST(Access, AWholeRoundByTwoFingersAtOnce) {
  AccessRun run;
  run.EnterRound(1);
  auto* world = run.world.get();
  // Finger 0 is the primary pointer, finger 1 an extra one.
  auto down = [&](int f, glm::vec2 p) { f ? world->FingerDown(f, p) : world->PointerDown(p); };
  auto move = [&](int f, glm::vec2 p) { f ? world->FingerMove(f, p) : world->PointerMove(p); };
  auto up = [&](int f, glm::vec2 p) { f ? world->FingerUp(f, p) : world->PointerUp(p); };
  for (int i = 0; i < 10; ++i) {
    const int right = i % 2, other = 1 - right;
    SceneObject* piece = run.MarkedPiece();
    SceneObject* place = run.MarkedPlace();
    SceneObject* second = nullptr;
    for (auto* p : run.Picker()->LoosePieces())
      if (&p->Owner() != piece) second = &p->Owner();
    glm::vec2 a = run.ScreenOf(piece), to = run.ScreenOf(place);
    glm::vec2 b = second ? run.ScreenOf(second) : glm::vec2(0.f);
    // The wrong piece goes over the marked place too, then off it.
    glm::vec2 bTo = to + glm::vec2(0.f, 400.f);
    move(right, a);
    if (second) move(other, b);
    run.Step();
    down(right, a);
    if (second) down(other, b);
    run.Step();
    for (int s = 1; s <= 8; ++s) {
      float u = static_cast<float>(s) / 8.f;
      move(right, a + (to - a) * u);
      if (second) move(other, b + (to - b) * u);
      run.Step();
    }
    if (second) {
      move(other, bTo);
      run.Step();
      EXPECT_LT(glm::distance(run.ScreenOf(second), bTo), 2.f) << "each piece keeps its finger";
    }
    EXPECT_LT(glm::distance(run.ScreenOf(piece), to), 2.f);
    up(right, to);
    if (second) up(other, bTo);
    run.Step();
    EXPECT_TRUE(piece->GetComponent<dino::PecaControll>()->estaNoLugar) << i;
    if (second) {
      EXPECT_FALSE(second->GetComponent<dino::PecaControll>()->estaNoLugar) << i;
    }
    run.Run(1.2f);
  }
  EXPECT_EQ(run.Placed(), 10);
  EXPECT_EQ(run.PlaysOf("error"), 9) << "the other finger's piece flew back each time";
  run.Run(4.f);
  EXPECT_TRUE(run.Find("GameCanvas/Parabens")->ActiveSelf());
}

TEST(Access, ASecondFingerOnAHeldPieceDoesNotStealIt) {
  AccessRun run;
  run.EnterRound(1);
  SceneObject* piece = run.MarkedPiece();
  glm::vec2 a = run.ScreenOf(piece), to = run.ScreenOf(run.MarkedPlace());
  run.world->PointerMove(a);
  run.Step();
  run.world->PointerDown(a);
  run.Step();
  run.world->PointerMove(a + glm::vec2(60.f, 0.f));
  run.Step();
  // The second finger lands on the held piece and goes off elsewhere.
  glm::vec2 held = run.ScreenOf(piece);
  run.world->FingerDown(1, held);
  run.Step();
  for (int s = 1; s <= 4; ++s) {
    run.world->FingerMove(1, held + glm::vec2(0.f, 100.f * static_cast<float>(s)));
    run.world->PointerMove(held + (to - held) * (static_cast<float>(s) / 4.f));
    run.Step();
  }
  EXPECT_LT(glm::distance(run.ScreenOf(piece), to), 2.f) << "the piece stays with its finger";
  run.world->FingerUp(1, held + glm::vec2(0.f, 400.f));
  run.Step();
  EXPECT_FALSE(piece->GetComponent<dino::PecaControll>()->estaNoLugar);
  run.world->PointerUp(to);
  run.Step();
  EXPECT_TRUE(piece->GetComponent<dino::PecaControll>()->estaNoLugar);
}

// The marked piece let go away from its place while another finger's piece is
// over that place: the hover of the other finger is not this piece's.
TEST(Access, AnotherFingerOverThePlaceMakesNoDropCorrect) {
  AccessRun run;
  run.EnterRound(1);
  SceneObject* piece = run.MarkedPiece();
  SceneObject* second = nullptr;
  for (auto* p : run.Picker()->LoosePieces())
    if (&p->Owner() != piece) second = &p->Owner();
  ASSERT_NE(second, nullptr);
  glm::vec2 a = run.ScreenOf(piece), b = run.ScreenOf(second), to = run.ScreenOf(run.MarkedPlace());
  for (int pass = 0; pass < 2; ++pass) {
    // pass 0: the primary pointer holds the marked piece; pass 1: finger 1 does.
    auto markedDown = [&](glm::vec2 p) {
      pass ? run.world->FingerDown(1, p) : run.world->PointerDown(p);
    };
    auto markedMove = [&](glm::vec2 p) {
      pass ? run.world->FingerMove(1, p) : run.world->PointerMove(p);
    };
    auto markedUp = [&](glm::vec2 p) {
      pass ? run.world->FingerUp(1, p) : run.world->PointerUp(p);
    };
    auto otherDown = [&](glm::vec2 p) {
      pass ? run.world->PointerDown(p) : run.world->FingerDown(1, p);
    };
    auto otherMove = [&](glm::vec2 p) {
      pass ? run.world->PointerMove(p) : run.world->FingerMove(1, p);
    };
    auto otherUp = [&](glm::vec2 p) { pass ? run.world->PointerUp(p) : run.world->FingerUp(1, p); };
    glm::vec2 away(a.x, a.y + 300.f);
    markedMove(a);
    otherMove(b);
    run.Step();
    markedDown(a);
    otherDown(b);
    run.Step();
    for (int s = 1; s <= 6; ++s) {
      float u = static_cast<float>(s) / 6.f;
      markedMove(a + (away - a) * u);
      otherMove(b + (to - b) * u);
      run.Step();
    }
    markedUp(away);
    run.Step();
    EXPECT_FALSE(piece->GetComponent<dino::PecaControll>()->estaNoLugar) << pass;
    otherUp(to);
    run.Step();
    run.Run(1.2f);
  }
  EXPECT_EQ(run.PlaysOf("error"), 4);
  EXPECT_EQ(run.PlaysOf("correct"), 0);
}

}  // namespace

namespace {

// The grown-ups' corner turns play without dragging on, and the round plays so.
TEST(Access, TheGrownUpsCornerSetsSwitchAccessItsPaceAndTapToPick) {
  AccessRun run;
  run.ReachStartScreen();
  run.OpenCorner();
  const std::string panel = "GrownUpsCanvas/Corner/Access/";
  run.Tap(panel + "Switch/Toggle");
  run.Tap(panel + "Pace/Up");
  run.Tap(panel + "HoldFree/Toggle");
  EXPECT_TRUE(dino::AccessSettings::SwitchAccess());
  EXPECT_FLOAT_EQ(dino::AccessSettings::SwitchPace(), 2.5f);
  EXPECT_TRUE(dino::AccessSettings::HoldFreeDragging());
  auto* pace = run.Find(panel + "Pace/Value")->GetComponent<Text>();
  EXPECT_EQ(pace->GetText(), "2.5 s");
  for (int i = 0; i < 10; ++i) run.Tap(panel + "Pace/Down");
  EXPECT_FLOAT_EQ(dino::AccessSettings::SwitchPace(), dino::AccessSettings::kMinPace);
  run.Tap(panel + "Switch/Toggle");
  EXPECT_FALSE(dino::AccessSettings::SwitchAccess());
}

}  // namespace
