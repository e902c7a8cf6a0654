#pragma once
// The game on the real loop and the real clock, through the SDL backend
// offscreen and a synthetic mouse: time as a child lives it, not frames
// stepped by hand. For the real-loop tests and benchmarks.
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SyntheticMouse.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/AllTypes.h"
#include "game/ControllFinal.h"
#include "game/MainController.h"
#include "game/MainGameState.h"
#include "game/PecaControll.h"
#include "game/PlaceHighlight.h"
#include "game/StuckHint.h"
#include "states/StateMachine.h"
#include "support/RoundDriver.h"

namespace testing_support {

using namespace engine;

// Small, so software drawing on a busy machine does not set the pace.
constexpr glm::ivec2 kScreen{640, 360};

// What an untouched round does on the real loop after one correct drop.
struct IdleRoundFigures {
  std::string failed;         // empty when every stage came
  double breatheFps = 0;      // frames drawn a second while the next mark's glow breathes
  double breatheSeconds = 0;  // how long it breathed
  uint64_t stillDraws = 0;    // frames drawn from the glow's settling to the hint
  double stillSeconds = 0;
  uint64_t stillTurns = 0;  // turns of the loop meanwhile
  double stillTurnsPerSecond = 0;
  double hintDelay = 0;      // seconds from the drop to the hint
  uint64_t wiggleDraws = 0;  // frames drawn in the 0.8 s after the hint began
  uint64_t afterDraws = 0;   // frames drawn in the 2 s after that
};

class RealLoopGame {
 public:
  RealLoopGame() : dataDir_(MakeDataDir()), backend(Options()), runtime(&backend) {
    // The round driver's frames are turns of the real loop for their time.
    driver.StepWith([this](float seconds) { Turn(seconds); });
    Log::SetConsoleLevel("error");
    Random::Seed(20240601);
    dino::RegisterAllTypes(TypeRegistry::Global());
    SceneReader::Install(runtime);
    runtime.Scenes().LoadNow(0);
  }
  ~RealLoopGame() {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
    ::unsetenv("DINO_DATA_DIR");
  }

  static SdlBackendOptions Options() {
    SdlBackendOptions o;
    o.offscreen = true;
    o.windowSize = kScreen;
    return o;
  }
  static std::filesystem::path MakeDataDir() {
    auto dir =
        std::filesystem::temp_directory_path() / ("dino-real-loop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ::setenv("DINO_DATA_DIR", dir.c_str(), 1);
    return dir;
  }

  double Now() const { return backend.Now(); }
  uint64_t Drawn() { return backend.GetSdlRenderer().FramesDrawn(); }

  // Turns of the real loop for `seconds`, or until `until` holds.
  void Turn(double seconds, const std::function<bool()>& until = {}) {
    const double end = Now() + seconds;
    while (Now() < end && !(until && until())) runtime.Tick();
  }

  SceneObject* Find(const std::string& path) { return driver.Find(path); }
  static glm::vec2 ScreenOf(SceneObject* o) { return RoundDriver::ScreenOf(o); }

  void Tap(glm::vec2 p) { driver.TapAt(p); }
  // False when the object is not on screen.
  bool Tap(const std::string& path) { return driver.Tap(path); }

  dino::MainGameState* Round() {
    auto* main = dino::MainController::Instance();
    auto* machine = main ? main->mainStates.Get() : nullptr;
    return machine ? dynamic_cast<dino::MainGameState*>(machine->CurrentState()) : nullptr;
  }
  int Marked() { return Round()->controllFinal.Get()->numeroSorteado; }

  bool Shown(const std::string& path) {
    SceneObject* o = Find(path);
    return o && o->ActiveInHierarchy();
  }
  // Turns the loop until `path` is on screen (a busy machine may take a while).
  bool WaitShown(const std::string& path, double seconds = 10.0) {
    Turn(seconds, [&] { return Shown(path); });
    return Shown(path);
  }

  // From the intro (skipped by a tap after its first second) to the start
  // screen, settled; false when it did not come.
  bool ReachStart() {
    Turn(1.3);
    Tap(glm::vec2(kScreen) / 2.f);
    if (!WaitShown("InicialCanvas/PlayButton")) return false;
    Turn(0.6);
    return true;
  }

  // On to a round of `drawing`; false when a screen on the way did not come.
  bool EnterRound(int drawing = 1) {
    const std::string card = "SelecaoCanvas/Cards/Dino" + std::to_string(drawing);
    if (!ReachStart() || !Tap("InicialCanvas/PlayButton") || !WaitShown(card)) return false;
    Turn(0.6);
    if (!Tap(card)) return false;
    Turn(10.0, [&] { return Round() != nullptr; });
    Turn(0.6);
    return Round() != nullptr;
  }

  // Drags the marked place's piece onto it; the time of the release.
  double PlaceMarked() {
    const auto k = static_cast<size_t>(Marked() - 1);
    SceneObject* piece = Round()->pecas[k].Get();
    double released = 0.0;
    driver.Drag(
        piece, ScreenOf(Round()->pecasFinais[k].Get()), 8, [&] { Turn(0.02); },
        [&] {
          released = Now();
          runtime.Tick();
        });
    return released;
  }

  // Enters a round, places the marked piece, then watches the round untouched
  // until the hint has played.
  IdleRoundFigures MeasureIdleRound() {
    IdleRoundFigures f;
    if (!EnterRound()) return Failed(f, "no round");
    const int first = Marked();
    const double dropped = PlaceMarked();
    if (!Round()
             ->pecas[static_cast<size_t>(first - 1)]
             ->GetComponent<dino::PecaControll>()
             ->estaNoLugar)
      return Failed(f, "the drop missed");
    auto* hint = Find("Round")->GetComponent<dino::StuckHint>();
    // The next mark comes a second after the drop.
    Turn(3.0, [&] { return Marked() != first; });
    if (Marked() == first) return Failed(f, "no next mark");
    auto* glow = Round()
                     ->pecasFinais[static_cast<size_t>(Marked() - 1)]
                     ->GetComponent<dino::PlaceHighlight>();
    Turn(0.5, [&] { return glow->Breathing(); });
    const double breatheStart = Now();
    const uint64_t breatheDrawn = Drawn();
    Turn(6.0, [&] { return !glow->Breathing(); });
    if (glow->Breathing()) return Failed(f, "the glow never holds still");
    f.breatheSeconds = Now() - breatheStart;
    f.breatheFps = static_cast<double>(Drawn() - breatheDrawn) / f.breatheSeconds;

    const uint64_t stillFrame = runtime.FrameCount();
    const uint64_t stillDrawn = Drawn();
    const double stillStart = Now();
    Turn(12.0, [&] { return hint->HintsShown() > 0; });
    if (hint->HintsShown() != 1) return Failed(f, "no hint");
    f.hintDelay = Now() - dropped;
    f.stillSeconds = Now() - stillStart;
    // The frame that starts the hint draws it: not part of the still time.
    f.stillDraws = Drawn() - std::min(Drawn(), stillDrawn + 1);
    f.stillTurns = runtime.FrameCount() - stillFrame - 1;
    f.stillTurnsPerSecond = static_cast<double>(f.stillTurns) / f.stillSeconds;

    const uint64_t hintDrawn = Drawn();
    Turn(0.8);
    f.wiggleDraws = Drawn() - hintDrawn + 1;
    const uint64_t afterDrawn = Drawn();
    Turn(2.0);
    f.afterDraws = Drawn() - afterDrawn;
    return f;
  }

 private:
  static IdleRoundFigures Failed(IdleRoundFigures f, const char* why) {
    f.failed = why;
    return f;
  }

  std::filesystem::path dataDir_;

 public:
  SdlBackend backend;
  Runtime runtime;
  SyntheticMouse mouse{kScreen.y};
  DeviceFinger<SyntheticMouse> finger{mouse};
  RoundDriver driver{runtime, &finger, 0.05f};
};

}  // namespace testing_support
