// The real scene files in the headless runtime, played with a simulated finger:
// intro, start, selection, a whole round of every drawing, the congratulation
// panel, restart, leaving, and the sound and music switches across runs.
#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "GameRun.h"
#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/AssetLocator.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/AllTypes.h"
#include "game/ControllFinal.h"
#include "game/DrawingLayout.h"
#include "game/DrawingSprites.h"
#include "game/MainController.h"
#include "game/MainGameState.h"
#include "game/MainInicialState.h"
#include "game/MainSelecaoState.h"
#include "game/PecaControll.h"
#include "states/StateMachine.h"
#include "support/HeadlessFixture.h"
#include "ui/FloatingMenuController.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

using e2e::GameRun;

// The two checks bracket the five seconds: at 4.8 s the intro must still be up, and at 6.0 s the
// main scene must be active. The 0.5 s after that lets the fade finish, so the canvas alpha can be
// compared with exactly 1.
TEST(GameFlow, IntroWaitsFiveSecondsThenFadesToTheStartScreen) {
  GameRun run;
  run.Run(4.8f);
  EXPECT_EQ(run.world->runtime().Scenes().Active()->Name(), "Intro");
  run.Run(1.2f);
  ASSERT_EQ(run.world->runtime().Scenes().Active()->Name(), "Main");
  EXPECT_TRUE(run.Current<dino::MainInicialState>());
  run.Run(0.5f);
  SceneObject* start = run.Find("InicialCanvas");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->ActiveInHierarchy());
  EXPECT_FLOAT_EQ(start->GetComponent<CanvasGroup>()->Alpha(), 1.f);
  EXPECT_FALSE(run.Find("MenuCanvas/FloatingMenu")->ActiveInHierarchy());
  EXPECT_FALSE(run.Find("InstrucoesCanvas")->ActiveInHierarchy());
}

// The first press comes at 0.5 s and must be dropped, not remembered: a second after it the intro
// is still up. The second press comes at about 1.5 s and the scene has changed about a second
// later. That is well before the five seconds are over, so only the press can have caused it.
TEST(GameFlow, ATapOrAKeySkipsTheIntroAfterItsFirstSecond) {
  for (bool key : {false, true}) {
    GameRun run;
    run.Run(0.5f);
    run.world->PointerDown({100, 100});
    run.Step();
    run.world->PointerUp({100, 100});
    run.Run(1.f);
    EXPECT_EQ(run.world->runtime().Scenes().Active()->Name(), "Intro") << "too early to skip";
    if (key) {
      run.world->KeyPress();
      run.Step();
    } else {
      run.world->PointerDown({100, 100});
      run.Step();
      run.world->PointerUp({100, 100});
    }
    run.Run(1.f);
    EXPECT_EQ(run.world->runtime().Scenes().Active()->Name(), "Main") << key;
  }
}

TEST(GameFlow, TheBackKeyDoesWhatTheOnScreenBackDoes) {
  GameRun run;
  run.ReachStartScreen();
  // KeyPress(true) is the back key, while the plain KeyPress() used to skip the intro is an
  // ordinary one. The step delivers the key and the 0.5 s outlasts a fade between screens, so the
  // checks after back() see a settled state.
  auto back = [&] {
    run.world->KeyPress(true);
    run.Step();
    run.Run(0.5f);
  };
  back();
  EXPECT_TRUE(run.Current<dino::MainInicialState>()) << "nothing to go back to";
  EXPECT_EQ(run.world->runtime().Scenes().Active()->Name(), "Main");

  run.Tap("InicialCanvas/InstructionsButton");
  run.Run(0.5f);
  ASSERT_TRUE(run.Find("InstrucoesCanvas")->ActiveInHierarchy());
  back();
  EXPECT_FALSE(run.Find("InstrucoesCanvas")->ActiveInHierarchy()) << "the overlay closes first";
  EXPECT_TRUE(run.Current<dino::MainInicialState>());

  run.Tap("InicialCanvas/PlayButton");
  run.Run(0.4f);
  back();
  EXPECT_TRUE(run.Current<dino::MainInicialState>()) << "selection -> start";

  run.Tap("InicialCanvas/PlayButton");
  run.Run(0.4f);
  run.Tap("SelecaoCanvas/Cards/Dino2");
  run.Run(0.4f);
  // With the menu open inside a round, two things could react to back. The first press may close
  // only the menu and must leave the game state current; it takes a second press to leave the
  // round.
  run.OpenMenu();
  back();
  EXPECT_FALSE(run.Controller()->floatingMenu.Get()->Open()) << "the menu closes first";
  EXPECT_TRUE(run.Current<dino::MainGameState>());
  back();
  EXPECT_TRUE(run.Current<dino::MainSelecaoState>()) << "round -> selection";
}

TEST(GameFlow, EveryDrawingPlaysAWholeRoundWithAWrongDropThenRestartAndLeave) {
  GameRun run;
  run.ReachStartScreen();
  run.Tap("InicialCanvas/PlayButton");
  run.Run(0.4f);
  ASSERT_TRUE(run.Current<dino::MainSelecaoState>());

  // One run plays all six drawings in a row, so anything a round leaves behind, such as a placed
  // flag, a hidden piece or an open panel, shows up as a failure in the next one.
  for (int d = 1; d <= 6; ++d) {
    SCOPED_TRACE("drawing " + std::to_string(d));
    run.Tap("SelecaoCanvas/Cards/Dino" + std::to_string(d));
    run.Run(0.4f);
    ASSERT_TRUE(run.Current<dino::MainGameState>());
    EXPECT_EQ(run.Controller()->desenhoIndex, d);
    dino::MainGameState* game = run.Game();
    ASSERT_EQ(game->pecas.size(), 10u);
    // The chosen drawing's art is what the child plays.
    EXPECT_EQ(game->pecas[0].Get()->GetComponent<Image>()->Sprite()->name,
              "DESENHO_" + std::to_string(d) + "_01");

    // Sound counts run on over the whole run, so each round measures from its own start. The third
    // drawing begins with 20 "correct" plays behind it, and its first right drop must make 21.
    int errors = run.PlaysOf("error"), corrects = run.PlaysOf("correct");
    for (int placed = 0; placed < 10; ++placed) {
      // The marked number is drawn anew after each right drop, so it has to be read again on each
      // pass. It counts from 1 while the piece and place lists count from 0, hence n - 1
      // throughout; the check below keeps that index from going negative.
      int n = run.Drawer()->numeroSorteado;
      ASSERT_GE(n, 1);
      SceneObject* place = game->pecasFinais[n - 1].Get();
      ASSERT_TRUE(place->ActiveInHierarchy());
      EXPECT_TRUE(run.Drawer()->numerosFinais[static_cast<size_t>(n - 1)]->ActiveInHierarchy());
      glm::vec2 target = run.ScreenOf(place);
      if (placed == 0) {
        // Once per round: a wrong piece (one that looks different) on the
        // marked place flies back red.
        auto alike = game->drawingLayout.Get()->LookAlikes(n - 1);
        // As a 0-based index, n % 10 is the piece after the marked one: 4 gives index 4, which is
        // piece 5, and 10 wraps round to index 0. Look-alikes are stepped over because the marked
        // place accepts them, and then no error would sound.
        int w = n % 10;
        while (std::find(alike.begin(), alike.end(), w) != alike.end()) w = (w + 1) % 10;
        SceneObject* wrong = game->pecas[static_cast<size_t>(w)].Get();
        glm::vec3 home = wrong->GetTransform().Position();
        run.Drag(wrong, target);
        // Read straight after the release, before any more time runs: the red is a passing flash.
        // The 1.1 s further down then covers the flight home.
        Color flash = wrong->GetComponent<Image>()->GetColor();
        EXPECT_GT(flash.r, 0.9f);
        EXPECT_LT(flash.g, 0.2f);
        EXPECT_EQ(run.PlaysOf("error"), errors + 1);
        run.Run(1.1f);
        EXPECT_NEAR(glm::distance(wrong->GetTransform().Position(), home), 0.f, 1e-3f);
        EXPECT_FALSE(wrong->GetComponent<dino::PecaControll>()->estaNoLugar);
      }
      SceneObject* piece = game->pecas[n - 1].Get();
      run.Drag(piece, target);
      EXPECT_TRUE(piece->GetComponent<dino::PecaControll>()->estaNoLugar) << "piece " << n;
      EXPECT_EQ(run.PlaysOf("correct"), corrects + placed + 1);
      // The tenth drop starts the timed ending, so it gets no wait here. The checks after the loop
      // count from that drop: the panel is still hidden after 1 s and shown after 2 s.
      if (placed < 9) {
        run.Run(1.2f);
        EXPECT_FALSE(piece->ActiveSelf());
      }
    }
    // The finished dinosaur has its moment, its number gone, then the panel
    // shows it over the dimmed screen.
    SceneObject* panel = run.Find("GameCanvas/Parabens");
    // One cheer per finished drawing, counted over the whole run, so the total equals the number
    // of the drawing just finished.
    EXPECT_EQ(run.PlaysOf("congratulations"), d);
    run.Run(1.f);
    EXPECT_FALSE(panel->ActiveInHierarchy());
    // Names are padded to two digits, Numero07 but Numero10. A number counts as gone either when
    // its object is inactive or when its picture has faded to alpha 0, since both look the same on
    // screen.
    for (int k = 1; k <= 10; ++k) {
      std::string name =
          std::string("GameCanvas/Board/Numeros/Numero") + (k < 10 ? "0" : "") + std::to_string(k);
      SceneObject* marker = run.Find(name);
      EXPECT_TRUE(!marker->ActiveInHierarchy() ||
                  marker->GetComponent<Image>()->GetColor().a == 0.f)
          << name;
    }
    run.Run(1.f);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_TRUE(run.Find("GameCanvas/ParabensDim")->ActiveInHierarchy());
    EXPECT_NEAR(panel->GetTransform().LocalScale().x, 1.f, 1e-3f);
    EXPECT_EQ(run.Find("GameCanvas/Parabens/Panel/Finished")->GetComponent<Image>()->Sprite()->name,
              "THUMB_" + std::to_string(d));

    // Restart from the panel: the round starts over, the panel is gone.
    run.Tap("GameCanvas/Parabens/RestartButton");
    // The panel is checked one frame after the tap, so a restart has to take it down at once and
    // not fade it out over time.
    run.Step();
    EXPECT_FALSE(panel->ActiveSelf());
    for (auto& p : game->pecas) {
      EXPECT_TRUE(p.Get()->ActiveSelf());
      EXPECT_FALSE(p.Get()->GetComponent<dino::PecaControll>()->estaNoLugar);
    }
    EXPECT_TRUE(run.Current<dino::MainGameState>());

    // Leave through the floating menu's back button.
    run.OpenMenu();
    EXPECT_FLOAT_EQ(run.Controller()->floatingMenu.Get()->OpenWidth(), 850.f);
    run.Tap("MenuCanvas/FloatingMenu/Panel/BackButton");
    run.Run(0.4f);
    ASSERT_TRUE(run.Current<dino::MainSelecaoState>());
    EXPECT_FALSE(run.Find("MenuCanvas/FloatingMenu")->ActiveSelf());
  }
}

TEST(GameFlow, SoundSwitchSilencesEverythingAndIsRememberedByTheNextRun) {
  // Declared outside the block because the first run ends at the closing brace, while the second
  // one needs the same folder to find what the first stored.
  std::string dataDir;
  {
    GameRun run;
    dataDir = run.world->dataDir().string();
    run.ReachStartScreen();
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.f);
    run.Tap("InicialCanvas/PlayButton");
    run.Run(0.4f);
    run.Tap("SelecaoCanvas/Cards/Dino2");
    run.Run(0.4f);
    run.OpenMenu();
    run.Tap("MenuCanvas/FloatingMenu/Panel/SoundButton");
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.f);
    EXPECT_EQ(run.Find("MenuCanvas/FloatingMenu/Panel/SoundButton/Icon")
                  ->GetComponent<Image>()
                  ->Sprite()
                  ->name,
              "ICON_SOUND_OFF");
    // Every sound from now on is heard at volume 0: here the menu's pop.
    run.Tap("MenuCanvas/FloatingMenu/ToggleButton");
    // A muted sound is still recorded, with volume 0, so the list is not empty and its last entry
    // is the pop of the tap just made. This also means that counting plays works the same with the
    // sound off.
    auto plays = run.world->backend().Audio().Plays();
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back().clip, "pop");
    EXPECT_FLOAT_EQ(plays.back().volume, 0.f);
  }
  // The folder is the second argument, so the default screen size has to be written out. Nothing
  // in this run presses the sound switch: a volume of 0 and the "off" icon can only come from the
  // stored setting.
  GameRun again({1920, 1080}, dataDir);
  again.ReachStartScreen();
  again.Tap("InicialCanvas/PlayButton");
  again.Run(0.4f);
  again.Tap("SelecaoCanvas/Cards/Dino1");
  again.Run(0.4f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.f);
  EXPECT_EQ(again.Find("MenuCanvas/FloatingMenu/Panel/SoundButton/Icon")
                ->GetComponent<Image>()
                ->Sprite()
                ->name,
            "ICON_SOUND_OFF");
  // Passing a folder made the GameRun constructor set a global override, which GameRun itself does
  // not undo. Left in place, it would point whatever runs later in this process at this test's
  // folder.
  DataFolder::ClearOverride();
}

TEST(GameFlow, StoredSwitchesHoldFromTheStartScreenOn) {
  {
    // Stored off: the very first button is heard at volume 0, no music.
    GameRun run;
    // The constructor has already loaded the intro, but the main scene only comes up during
    // ReachStartScreen, so both values are stored before it starts. Written after that call, they
    // would come too late to test the start screen's first state.
    StoredSettings::Instance().SetInt("AUDIO_ON", 0);
    StoredSettings::Instance().SetInt("MUSIC_ON", 0);
    run.ReachStartScreen();
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.f);
    EXPECT_FALSE(run.Find("Music")->GetComponent<AudioSource>()->IsPlaying());
    run.Tap("InicialCanvas/PlayButton");
    auto plays = run.world->backend().Audio().Plays();
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back().clip, "button");
    EXPECT_FLOAT_EQ(plays.back().volume, 0.f);
  }
  // Nothing stored: sound on, and the music plays on the start screen.
  GameRun fresh;
  // Both checks below expect the defaults, so they also show that the zeros stored by the run
  // above do not carry over into a run that was given no folder.
  fresh.ReachStartScreen();
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.f);
  EXPECT_TRUE(fresh.Find("Music")->GetComponent<AudioSource>()->IsPlaying());
}

TEST(GameFlow, MusicSwitchStopsAndRestartsTheMusic) {
  GameRun run;
  run.ReachStartScreen();
  run.Tap("InicialCanvas/PlayButton");
  run.Run(0.4f);
  run.Tap("SelecaoCanvas/Cards/Dino3");
  run.Run(0.4f);
  auto* music = run.Find("Music")->GetComponent<AudioSource>();
  ASSERT_TRUE(music->IsPlaying());
  run.OpenMenu();
  run.Tap("MenuCanvas/FloatingMenu/Panel/MusicButton");
  EXPECT_FALSE(music->IsPlaying());
  run.Run(0.5f);
  // OpenMenu presses the toggle only when the menu is closed, so this works whether or not the
  // menu stayed open after the music button. A bare tap on the toggle could close it instead.
  run.OpenMenu();
  run.Tap("MenuCanvas/FloatingMenu/Panel/MusicButton");
  EXPECT_TRUE(music->IsPlaying());
}

}  // namespace

// Phone and tablet screens: every button and piece a
// child needs is on screen and a whole round plays.
TEST(GameFlow, PressesOnTheOpenMenuNeverMoveAPiece) {
  // The open menu lies over the round, so a press on it must not reach a piece beneath. What lies
  // under the bar depends on the screen's shape, which is why wide, nearly square and upright
  // sizes are all tried.
  for (glm::ivec2 screen : {glm::ivec2(2340, 1080), glm::ivec2(1280, 720), glm::ivec2(2048, 1536),
                            glm::ivec2(1080, 2340), glm::ivec2(1536, 2048)}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    GameRun run(screen);
    run.EnterRound(4);
    dino::MainGameState* game = run.Game();
    std::vector<glm::vec3> before;
    // World positions of all the pieces before the menu is touched. They are compared by index at
    // the end, which relies on the order of pecas staying the same during a round.
    for (auto& p : game->pecas) before.push_back(p.Get()->GetTransform().Position());
    const int errors = run.PlaysOf("error");

    // Each switch twice (back as it was), then a press on the bar dragged away.
    for (const char* b : {"SoundButton", "SoundButton", "MusicButton", "MusicButton"}) {
      run.OpenMenu();
      run.Tap(std::string("MenuCanvas/FloatingMenu/Panel/") + b);
    }
    run.OpenMenu();
    SceneObject* bar = run.Find("MenuCanvas/FloatingMenu/Panel");
    // Corners 0 and 2 are opposite ones, lower left and upper right, so after conversion to screen
    // pixels they span the whole bar. The conversion can fail, hence the check before toScreen is
    // used.
    auto corners = bar->GetComponent<RectTransform>()->WorldCorners();
    Affine2 toScreen;
    ASSERT_TRUE(bar->GetComponentInParent<Canvas>()->RootCanvas()->WorldToScreen(toScreen));
    glm::vec2 lo = toScreen.Apply(glm::vec2(corners[0])),
              hi = toScreen.Apply(glm::vec2(corners[2]));
    for (float f : {0.05f, 0.3f, 0.5f, 0.7f, 0.95f}) {
      // Between the buttons, at the bar's lower edge.
      glm::vec2 at(lo.x + (hi.x - lo.x) * f, lo.y + (hi.y - lo.y) * 0.08f);
      run.world->PointerDown(at);
      run.Step();
      run.world->PointerMove(at + glm::vec2(0.f, -300.f));
      run.Step(3);
      run.world->PointerUp(at + glm::vec2(0.f, -300.f));
      run.Step();
    }
    run.Run(1.2f);
    for (size_t i = 0; i < game->pecas.size(); ++i)
      EXPECT_LT(glm::distance(game->pecas[i].Get()->GetTransform().Position(), before[i]), 1e-3f)
          << "piece " << i + 1;
    // Positions alone would not be enough: a piece picked up and dropped wrongly flies home within
    // the 1.2 s wait and looks untouched. The unchanged error count rules that out.
    EXPECT_EQ(run.PlaysOf("error"), errors);
  }
}

TEST(GameFlow, ATapOnAPieceIsSilentAndLeavesItWhereItWas) {
  for (glm::ivec2 screen : {glm::ivec2(2340, 1080), glm::ivec2(1536, 2048)}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    GameRun run(screen);
    run.EnterRound(1);
    dino::MainGameState* game = run.Game();
    // Off the mark, on the mark, and with a finger's wobble.
    for (float wobble : {0.f, 4.f, 20.f}) {
      int n = run.Drawer()->numeroSorteado;
      // Two pieces per wobble: the one after the marked number, then the marked one itself. For n
      // = 10 these are indexes 0 and 9. No tap may count as a drop, so n stays valid for both.
      for (int i : {n % 10, n - 1}) {
        SceneObject* piece = game->pecas[static_cast<size_t>(i)].Get();
        glm::vec3 home = piece->GetTransform().Position();
        // The press lands about 39 pixels from the piece's centre. A piece that jumped to the
        // finger and stayed there would therefore fail the distance check, which a press on the
        // exact centre could not reveal.
        glm::vec2 at = run.ScreenOf(piece) + glm::vec2(30.f, -25.f);
        run.world->PointerDown(at);
        run.Step();
        run.world->PointerMove(at + glm::vec2(wobble, 0.f));
        run.Step();
        run.world->PointerUp(at + glm::vec2(wobble, 0.f));
        run.Step();
        run.Run(0.3f);
        // Compared with 0 and not with an earlier count, because the run is new for each screen
        // size and no piece has been dropped wrongly in it.
        EXPECT_EQ(run.PlaysOf("error"), 0) << "wobble " << wobble;
        EXPECT_GT(piece->GetComponent<Image>()->GetColor().g, 0.9f) << "no red flash";
        EXPECT_FALSE(piece->GetComponent<dino::PecaControll>()->estaNoLugar);
        EXPECT_LT(glm::distance(piece->GetTransform().Position(), home), 1e-3f);
      }
    }
  }
}

// Sprite name -> its layer (0 = back) in the drawing's layout.
std::map<std::string, int> LayersOf(int d) {
  auto path = engine::AssetLocator::Find("drawings/layout", {".json"});
  EXPECT_TRUE(path);
  std::ifstream in(*path);
  std::stringstream text;
  text << in.rdbuf();
  auto drawing = dino::DrawingLayout::Parse(text.str(), "layout.json", d);
  std::map<std::string, int> out;
  // Piece i of the drawing belongs to boxes[i], so the sprite name leads to the layer. Names are
  // used as keys because after a swap of look-alikes the object's number no longer tells which
  // picture it shows.
  for (int i = 0; i < 10; ++i)
    out[dino::DrawingSprites::PieceName(d, i)] = drawing.boxes[static_cast<size_t>(i)].layer;
  return out;
}

TEST(GameFlow, LookAlikesFitEachOthersPlacesAndTheBoardEndsAsTheDrawing) {
  GameRun run;
  run.ReachStartScreen();
  run.Tap("InicialCanvas/PlayButton");
  run.Run(0.4f);
  for (int d = 1; d <= 6; ++d) {
    SCOPED_TRACE("drawing " + std::to_string(d));
    run.Tap("SelecaoCanvas/Cards/Dino" + std::to_string(d));
    run.Run(0.4f);
    ASSERT_TRUE(run.Current<dino::MainGameState>());
    dino::MainGameState* game = run.Game();
    const int errors = run.PlaysOf("error");
    int swaps = 0;
    for (int placed = 0; placed < 10; ++placed) {
      int n = run.Drawer()->numeroSorteado;
      glm::vec2 target = run.ScreenOf(game->pecasFinais[static_cast<size_t>(n - 1)].Get());
      // A loose look-alike of the marked place's piece, when there is one.
      size_t use = static_cast<size_t>(n - 1);
      // Takes the first look-alike that is neither placed nor hidden, and the place's own piece if
      // there is none. Say 3 and 7 are a pair: piece 7 goes on place 3, and when 7 is marked its
      // own piece is used up, but piece 3 is still loose and fits.
      for (int k : game->drawingLayout.Get()->LookAlikes(n - 1))
        if (!game->pecas[static_cast<size_t>(k)]->GetComponent<dino::PecaControll>()->estaNoLugar &&
            game->pecas[static_cast<size_t>(k)]->ActiveSelf()) {
          use = static_cast<size_t>(k);
          ++swaps;
          break;
        }
      SceneObject* piece = game->pecas[use].Get();
      if (placed < 9) {
        run.Drag(piece, target);
      } else {
        // The last drop in a slow frame of the real loop: silent.
        glm::vec2 from = run.ScreenOf(piece);
        run.world->PointerDown(from);
        run.Step();
        for (int i = 1; i <= 8; ++i) {
          run.world->PointerMove(from + (target - from) * (static_cast<float>(i) / 8.f));
          run.Step();
        }
        // Ticks by hand, because Step moves the clock by a thirtieth of a second. Here 0.25 s pass
        // between two ticks, with the release already waiting, so the second tick handles the drop
        // in one long frame. The check on DeltaTime confirms that the frame really was slow.
        run.world->runtime().Tick();
        run.world->PointerUp(target);
        run.world->backend().Advance(0.25);
        run.world->runtime().Wake();
        // Counted after the release is queued but before the tick that handles it, so the
        // comparison covers that single slow frame. Earlier drawings in this run have already
        // added cheers of their own.
        const int cheers = run.PlaysOf("congratulations");
        run.world->runtime().Tick();
        EXPECT_GE(run.world->runtime().DeltaTime(), 0.2f);
        EXPECT_EQ(run.PlaysOf("congratulations"), cheers) << "a slow frame is silent";
      }
      EXPECT_TRUE(piece->GetComponent<dino::PecaControll>()->estaNoLugar) << "place " << n;
      if (placed < 9) run.Run(1.2f);
    }
    EXPECT_EQ(run.PlaysOf("error"), errors);
    // Without a lower bound the test could pass without swapping anything, since the loop falls
    // back to the place's own piece. This drawing is the one that must show the swap branch at
    // work.
    if (d == 5) {
      EXPECT_GE(swaps, 3) << "the flyer's wings and legs are look-alikes";
    }
    run.Run(2.f);
    ASSERT_TRUE(run.Find("GameCanvas/Parabens")->ActiveInHierarchy());

    // Every picture of the drawing shows, each once, back to front as drawn.
    auto layers = LayersOf(d);
    SceneObject* prontas = run.Find("GameCanvas/Board/Prontas");
    std::vector<int> order;
    std::set<std::string> shown;
    // Children are drawn in order, so their layers must not decrease from first to last; equal
    // layers are allowed. The set catches a picture shown twice: ten filled places with one
    // duplicate give only nine names. A sprite from another drawing makes layers.at throw.
    for (size_t i = 0; i < prontas->ChildCount(); ++i) {
      SceneObject* p = prontas->Child(i);
      if (!p->ActiveInHierarchy()) continue;
      std::string sprite = p->GetComponent<Image>()->Sprite()->name;
      shown.insert(sprite);
      order.push_back(layers.at(sprite));
    }
    EXPECT_EQ(shown.size(), 10u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));

    run.Tap("GameCanvas/Parabens/ChooseButton");
    run.Run(0.4f);
    ASSERT_TRUE(run.Current<dino::MainSelecaoState>());
  }
}

TEST(GameFlow, ARestartDuringTheFinishedMomentLeavesNoPanelAndTheBoardInPlace) {
  GameRun run;
  run.EnterRound(2);
  dino::MainGameState* game = run.Game();
  SceneObject* board = run.Find("GameCanvas/Board");
  const glm::vec3 home = board->GetTransform().LocalPosition();
  for (int placed = 0; placed < 10; ++placed) {
    int n = run.Drawer()->numeroSorteado;
    run.Drag(game->pecas[static_cast<size_t>(n - 1)].Get(),
             run.ScreenOf(game->pecasFinais[static_cast<size_t>(n - 1)].Get()));
    if (placed < 9) run.Run(1.2f);
  }
  // Timing matters here. The board is in mid-hop 0.2 s after the last drop, and opening the menu
  // takes at least another 0.4 s, so the restart falls before the panel is due. The 2 s that
  // follow run past the moment when it would have appeared.
  run.Run(0.2f);
  EXPECT_TRUE(game->Celebrating());
  EXPECT_GT(board->GetTransform().LocalPosition().y, home.y) << "it hops";
  run.OpenMenu();
  run.Tap("MenuCanvas/FloatingMenu/Panel/RestartButton");
  run.Run(2.f);
  EXPECT_FALSE(run.Find("GameCanvas/Parabens")->ActiveSelf());
  EXPECT_FALSE(run.Find("GameCanvas/ParabensDim")->ActiveSelf());
  // Exact comparison on purpose: the restart has to put the board back to its resting place and
  // angle, and not merely stop the hop wherever it happens to be.
  EXPECT_EQ(board->GetTransform().LocalPosition(), home);
  EXPECT_EQ(board->GetTransform().LocalEulerAngles(), glm::vec3(0.f));
}

TEST(GameFlow, ARoundPlaysOnPhoneAndTabletScreens) {
  for (glm::ivec2 screen :
       {glm::ivec2(2340, 1080), glm::ivec2(1280, 720), glm::ivec2(2048, 1536)}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    GameRun run(screen);
    run.ReachStartScreen();
    run.Tap("InicialCanvas/PlayButton");
    run.Run(0.4f);
    run.Tap("SelecaoCanvas/Cards/Dino3");
    run.Run(0.4f);
    ASSERT_TRUE(run.Current<dino::MainGameState>());
    dino::MainGameState* game = run.Game();
    for (int placed = 0; placed < 10; ++placed) {
      int n = run.Drawer()->numeroSorteado;
      ASSERT_GE(n, 1);
      glm::vec2 target = run.ScreenOf(game->pecasFinais[n - 1].Get());
      // Only the place is checked here; Drag checks the piece's own position before it presses, so
      // both ends of the move are known to be on the screen.
      run.ExpectOnScreen(target, "place " + std::to_string(n));
      run.Drag(game->pecas[n - 1].Get(), target);
      ASSERT_TRUE(game->pecas[n - 1].Get()->GetComponent<dino::PecaControll>()->estaNoLugar);
      run.Run(1.2f);
      // The drawing fills in: the placed piece stays shown on the board.
      char name[16];
      // Two digits, so place 3 becomes Pronta03 and place 10 Pronta10. The longest name takes 8
      // characters and its end mark, which fits the 16.
      std::snprintf(name, sizeof name, "Pronta%02d", n);
      EXPECT_TRUE(run.Find(std::string("GameCanvas/Board/Prontas/") + name)->ActiveInHierarchy());
    }
    run.Run(1.5f);
    EXPECT_TRUE(run.Find("GameCanvas/Parabens")->ActiveInHierarchy());
    run.OpenMenu();
    run.Tap("MenuCanvas/FloatingMenu/Panel/RestartButton");
    run.Step();
    EXPECT_FALSE(run.Find("GameCanvas/Parabens")->ActiveSelf());
    EXPECT_FALSE(run.Find("GameCanvas/Board/Prontas/Pronta01")->ActiveSelf());
  }
}

TEST(GameFlow, BackDuringADragSendsTheHeldPieceHomeAndTheRoundComesBackClean) {
  // Let go over the marked place while the screen fades, or only after it went.
  for (float releaseAfter : {0.1f, 1.f}) {
    SCOPED_TRACE("released " + std::to_string(releaseAfter) + " s after back");
    GameRun run;
    run.EnterRound(1);
    dino::MainGameState* game = run.Game();
    // A copy, taken before the piece is lifted. The round is left and entered again further down,
    // and the pieces are then measured against these original places.
    const std::vector<glm::vec3> homes = game->InitPositions();
    const int n = run.Drawer()->numeroSorteado;
    SceneObject* piece = game->pecas[static_cast<size_t>(n - 1)].Get();
    const glm::vec2 from = run.ScreenOf(piece);
    const glm::vec2 to = run.ScreenOf(game->pecasFinais[static_cast<size_t>(n - 1)].Get());
    run.world->PointerDown(from);
    run.Step();
    // The drag is split around the back key: steps 1 to 4 of 8 bring the piece halfway, then back
    // is pressed with the finger still down, and steps 5 to 8 carry the finger on to the marked
    // place.
    for (int i = 1; i <= 4; ++i) {
      run.world->PointerMove(from + (to - from) * (static_cast<float>(i) / 8.f));
      run.Step();
    }
    run.world->KeyPress(true);
    run.Step();
    for (int i = 5; i <= 8; ++i) {
      run.world->PointerMove(from + (to - from) * (static_cast<float>(i) / 8.f));
      run.Step();
    }
    run.Run(releaseAfter);
    // The finger lifts exactly over the marked place, where a drop would normally count. As the
    // round is being left, it must not: the "correct" count is still 0 after the round has been
    // entered again.
    run.world->PointerUp(to);
    run.Step();
    run.Run(1.5f);
    ASSERT_TRUE(run.Current<dino::MainSelecaoState>());

    run.Tap("SelecaoCanvas/Cards/Dino1");
    run.Run(0.4f);
    ASSERT_TRUE(run.Current<dino::MainGameState>());
    run.Run(1.5f);
    EXPECT_EQ(run.PlaysOf("correct"), 0);
    EXPECT_EQ(run.Drawer()->numerosJaSorteados.size(), 1u) << "one number marked, no more";
    for (size_t i = 0; i < game->pecas.size(); ++i) {
      SceneObject* p = game->pecas[i].Get();
      auto* peca = p->GetComponent<dino::PecaControll>();
      EXPECT_TRUE(p->ActiveSelf()) << "piece " << i + 1;
      EXPECT_FALSE(peca->estaNoLugar) << "piece " << i + 1;
      EXPECT_FALSE(peca->estasegurando) << "piece " << i + 1;
      EXPECT_LT(glm::distance(p->GetTransform().Position(), homes[i]), 1e-3f) << "piece " << i + 1;
      EXPECT_GT(p->GetComponent<Image>()->GetColor().a, 0.9f) << "piece " << i + 1;
    }
    for (SceneObject* filled : run.Find("GameCanvas/Board/Prontas")->Children())
      EXPECT_FALSE(filled->ActiveSelf()) << filled->Name();
    // The piece still plays: dropped on its place it counts.
    run.PlaceMarked();
    EXPECT_EQ(run.PlaysOf("correct"), 1);
  }
}

TEST(GameFlow, TheSelectionShowsItsFinalCardLayoutOnTheFirstVisit) {
  for (glm::ivec2 screen : {glm::ivec2(1920, 1080), glm::ivec2(1080, 1920)}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    GameRun run(screen);
    auto cards = [&] {
      std::vector<glm::vec4> out;
      for (SceneObject* c : run.Find("SelecaoCanvas/Cards")->Children())
        if (c->ActiveSelf()) {
          auto* rt = c->GetComponent<RectTransform>();
          // Four numbers per card, position in x and y and size in z and w, so one distance
          // compares both at once. Hidden children are left out, which keeps the count at the six
          // cards on show.
          out.emplace_back(rt->AnchoredPosition(), rt->SizeDelta());
        }
      return out;
    };
    run.ReachSelection();
    run.Run(1.f);
    const std::vector<glm::vec4> first = cards();
    ASSERT_EQ(first.size(), 6u);
    run.Tap("SelecaoCanvas/BackButton");
    run.Run(0.5f);
    run.Tap("InicialCanvas/PlayButton");
    run.Run(0.5f);
    const std::vector<glm::vec4> later = cards();
    ASSERT_EQ(later.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
      EXPECT_LT(glm::distance(first[i], later[i]), 1e-3f) << "card " << i + 1;
    // Two even rows of three in landscape.
    if (screen.x > screen.y) {
      // The sets compare floats exactly, so cards of one row must share the very same y and cards
      // of one column the same x. Six cards in two rows of three leave 2 and 3 different values; a
      // slight misalignment would add more.
      std::set<float> rows, columns;
      for (const glm::vec4& c : first) {
        rows.insert(c.y);
        columns.insert(c.x);
      }
      EXPECT_EQ(rows.size(), 2u);
      EXPECT_EQ(columns.size(), 3u);
    }
  }
}

TEST(GameFlow, TheMarkedPlaceGlowsAndShowsItsNumberOverPlacedPiecesAndUnderTheHeldOne) {
  for (glm::ivec2 screen : {glm::ivec2(1920, 1080), glm::ivec2(1080, 1920)}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    GameRun run(screen);
    const int d = 4;
    run.EnterRound(d);
    dino::MainGameState* game = run.Game();
    std::vector<int> placed;
    for (int k = 0; k < 10; ++k) {
      const int n = run.Drawer()->numeroSorteado;
      SCOPED_TRACE("place " + std::to_string(n));
      SceneObject* piece = game->pecas[static_cast<size_t>(n - 1)].Get();
      const glm::vec2 from = run.ScreenOf(piece);
      const glm::vec2 to = run.ScreenOf(game->pecasFinais[static_cast<size_t>(n - 1)].Get());
      // Held halfway to its place.
      run.world->PointerDown(from);
      run.Step();
      for (int i = 1; i <= 4; ++i) {
        run.world->PointerMove(from + (to - from) * (static_cast<float>(i) / 8.f));
        run.Step();
      }
      // Asks for a redraw so that the next step draws the frame read below, with the finger now at
      // rest. The calls are a reference into the recorder and are all read before the next step.
      run.world->runtime().RequestRedraw();
      run.Step();
      const auto& calls = run.world->backend().Recorder().LastFrame().calls;
      // Calls are listed in drawing order, so a higher index lies on top. Calls with alpha 0 are
      // skipped because they hide nothing, and -1 means the sprite is not visible at all.
      auto first = [&](const std::string& sprite) {
        for (size_t i = 0; i < calls.size(); ++i)
          if (calls[i].sprite == sprite && calls[i].color.a > 0.f) return static_cast<int>(i);
        return -1;
      };
      auto last = [&](const std::string& sprite) {
        int at = -1;
        for (size_t i = 0; i < calls.size(); ++i)
          if (calls[i].sprite == sprite && calls[i].color.a > 0.f) at = static_cast<int>(i);
        return at;
      };
      const int glow = first(dino::DrawingSprites::GlowName(d, n - 1));
      const int number = first("NUMERO_" + std::to_string(n));
      const int held = last(dino::DrawingSprites::PieceName(d, n - 1));
      ASSERT_GE(glow, 0);
      ASSERT_GE(number, 0);
      EXPECT_GT(number, glow) << "the number over its glow";
      EXPECT_GT(held, number) << "the held piece over its number";
      // The first call of the glow must come after the last call of each placed piece. With a
      // placed piece at call 12, the glow at 20, the number at 21 and the held piece at 40, all
      // the checks pass.
      for (int p : placed) {
        const int shown = last(dino::DrawingSprites::PieceName(d, p - 1));
        ASSERT_GE(shown, 0) << "piece " << p << " shows in its place";
        EXPECT_GT(glow, shown) << "the glow over placed piece " << p;
      }
      for (int i = 5; i <= 8; ++i) {
        run.world->PointerMove(from + (to - from) * (static_cast<float>(i) / 8.f));
        run.Step();
      }
      run.world->PointerUp(to);
      run.Step();
      ASSERT_TRUE(piece->GetComponent<dino::PecaControll>()->estaNoLugar);
      placed.push_back(n);
      run.Run(1.2f);
    }
  }
}

TEST(GameFlow, TheCongratulationPanelHoldsTheWholeDimmedDrawing) {
  for (glm::ivec2 screen : {glm::ivec2(2340, 1080), glm::ivec2(2048, 1536), glm::ivec2(1080, 2340),
                            glm::ivec2(1536, 2048)}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    GameRun run(screen);
    run.ReachSelection();
    for (int d = 1; d <= 6; ++d) {
      SCOPED_TRACE("drawing " + std::to_string(d));
      run.Tap("SelecaoCanvas/Cards/Dino" + std::to_string(d));
      run.Run(0.4f);
      Transform& board = run.Find("GameCanvas/Board")->GetTransform();
      // Taken before the first drop, because the board is resized to fit the panel at the end of
      // the round. The last check of the loop needs the size it had on entry.
      const glm::vec3 boardScale = board.LocalScale();
      for (int i = 0; i < 10; ++i) run.PlaceMarked();
      run.Run(2.f);
      ASSERT_TRUE(run.Find("GameCanvas/Parabens")->ActiveInHierarchy());
      run.world->runtime().RequestRedraw();
      run.Step();
      const auto& calls = run.world->backend().Recorder().LastFrame().calls;
      auto panel = std::find_if(calls.begin(), calls.end(), [](const RecordingRenderer::Call& c) {
        return c.sprite == "CONGRATS";
      });
      ASSERT_NE(panel, calls.end());
      // The picture's card, without the banner above it and the shadow below.
      const glm::vec2 lo = panel->Min(), size = panel->Max() - panel->Min();
      // Cuts the card out of the whole picture as fractions of its drawn size, so it fits any
      // screen. A panel 400 by 300 pixels at (100, 200) gives a card from (110, 215) to (490,
      // 465).
      const glm::vec2 bodyLo = lo + size * glm::vec2(20.f / 800.f, 30.f / 600.f);
      const glm::vec2 bodyHi = lo + size * glm::vec2(780.f / 800.f, 530.f / 600.f);
      int pieces = 0;
      // Stops at the panel's own call, so only pieces drawn beneath it are measured. Matching at
      // position 0 with the trailing underscore keeps to this drawing's pieces, and one pixel of
      // slack absorbs rounding.
      for (auto c = calls.begin(); c != panel; ++c) {
        if (c->sprite.rfind("DESENHO_" + std::to_string(d) + "_", 0) != 0) continue;
        ++pieces;
        EXPECT_TRUE(c->Min().x >= bodyLo.x - 1.f && c->Min().y >= bodyLo.y - 1.f &&
                    c->Max().x <= bodyHi.x + 1.f && c->Max().y <= bodyHi.y + 1.f)
            << c->sprite << " pokes out";
      }
      // Guards the loop above, which would pass without checking anything if no piece were drawn.
      // It asks for at least ten and not exactly ten, as a piece may be drawn more than once.
      EXPECT_GE(pieces, 10);
      // Inside the screen too.
      EXPECT_GE(bodyLo.x, -1.f);
      EXPECT_LE(bodyHi.x, static_cast<float>(screen.x) + 1.f);
      run.Tap("GameCanvas/Parabens/ChooseButton");
      run.Run(0.4f);
      EXPECT_EQ(board.LocalScale(), boardScale) << "the board is its own size again";
    }
  }
}
