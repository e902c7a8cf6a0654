// The real scene files in the headless runtime, played with a simulated finger:
// intro, start, selection, a whole round of every drawing, the congratulation
// panel, restart, leaving, and the sound and music switches across runs.
#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <memory>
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
#include "engine/settings/DataFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/AllTypes.h"
#include "game/ControllFinal.h"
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

TEST(GameFlow, EveryDrawingPlaysAWholeRoundWithAWrongDropThenRestartAndLeave) {
  GameRun run;
  run.ReachStartScreen();
  run.Tap("InicialCanvas/PlayButton");
  run.Run(0.4f);
  ASSERT_TRUE(run.Current<dino::MainSelecaoState>());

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

    int errors = run.PlaysOf("error"), corrects = run.PlaysOf("correct");
    for (int placed = 0; placed < 10; ++placed) {
      int n = run.Drawer()->numeroSorteado;
      ASSERT_GE(n, 1);
      SceneObject* place = game->pecasFinais[n - 1].Get();
      ASSERT_TRUE(place->ActiveInHierarchy());
      EXPECT_TRUE(place->Find("Numero")->ActiveInHierarchy());
      glm::vec2 target = run.ScreenOf(place);
      if (placed == 0) {
        // Once per round: a wrong piece on the marked place flies back red.
        SceneObject* wrong = game->pecas[n % 10].Get();
        glm::vec3 home = wrong->GetTransform().Position();
        run.Drag(wrong, target);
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
      if (placed < 9) {
        run.Run(1.2f);
        EXPECT_FALSE(piece->ActiveSelf());
      }
    }
    SceneObject* panel = run.Find("GameCanvas/Parabens");
    run.Run(0.5f);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_NEAR(panel->GetTransform().LocalScale().x, 1.f, 1e-3f);
    EXPECT_EQ(run.PlaysOf("congratulations"), d);

    // Restart from the panel: the round starts over, the panel is gone.
    run.Tap("GameCanvas/Parabens/RestartButton");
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
    auto plays = run.world->backend().Audio().Plays();
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back().clip, "pop");
    EXPECT_FLOAT_EQ(plays.back().volume, 0.f);
  }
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
  DataFolder::ClearOverride();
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
  run.OpenMenu();
  run.Tap("MenuCanvas/FloatingMenu/Panel/MusicButton");
  EXPECT_TRUE(music->IsPlaying());
}

}  // namespace

// Phone and tablet screens: every button and piece a
// child needs is on screen and a whole round plays.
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
      run.ExpectOnScreen(target, "place " + std::to_string(n));
      run.Drag(game->pecas[n - 1].Get(), target);
      ASSERT_TRUE(game->pecas[n - 1].Get()->GetComponent<dino::PecaControll>()->estaNoLugar);
      run.Run(1.2f);
      // The drawing fills in: the placed piece stays shown on the board.
      char name[16];
      std::snprintf(name, sizeof name, "Pronta%02d", n);
      EXPECT_TRUE(run.Find(std::string("GameCanvas/Board/Prontas/") + name)->ActiveInHierarchy());
    }
    EXPECT_TRUE(run.Find("GameCanvas/Parabens")->ActiveInHierarchy());
    run.OpenMenu();
    run.Tap("MenuCanvas/FloatingMenu/Panel/RestartButton");
    run.Step();
    EXPECT_FALSE(run.Find("GameCanvas/Parabens")->ActiveSelf());
    EXPECT_FALSE(run.Find("GameCanvas/Board/Prontas/Pronta01")->ActiveSelf());
  }
}
