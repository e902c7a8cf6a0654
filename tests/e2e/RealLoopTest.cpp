// The game on the real loop and the real clock, through the SDL backend
// offscreen and a synthetic mouse: time as a child lives it, not frames
// stepped by hand. Frames come at display rate while something moves, and
// none come while nothing does.
#include <gtest/gtest.h>

#include <unistd.h>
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

namespace e2e {
namespace {

using namespace engine;

constexpr glm::ivec2 kScreen{1280, 720};

class RealLoop : public ::testing::Test {
 protected:
  RealLoop() : dataDir_(MakeDataDir()), backend(Options()), runtime(&backend) {
    Log::SetConsoleLevel("error");
    Random::Seed(20240601);
    dino::RegisterAllTypes(TypeRegistry::Global());
    SceneReader::Install(runtime);
    runtime.Scenes().LoadNow(0);
  }
  ~RealLoop() override {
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
    auto dir = std::filesystem::temp_directory_path() /
               ("dino-real-loop-" + std::to_string(::getpid()));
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

  SceneObject* Find(const std::string& path) {
    for (SceneObject* root : runtime.Scenes().Active()->Roots()) {
      auto slash = path.find('/');
      if (root->Name() != path.substr(0, slash)) continue;
      return slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
    }
    return nullptr;
  }
  static glm::vec2 ScreenOf(SceneObject* o) {
    auto corners = o->GetComponent<RectTransform>()->WorldCorners();
    Affine2 toScreen;
    EXPECT_TRUE(o->GetComponentInParent<Canvas>()->RootCanvas()->WorldToScreen(toScreen));
    return toScreen.Apply((glm::vec2(corners[0]) + glm::vec2(corners[2])) / 2.f);
  }

  void Tap(glm::vec2 p) {
    mouse.Move(p);
    Turn(0.05);
    mouse.Down(p);
    Turn(0.05);
    mouse.Up(p);
    Turn(0.05);
  }
  void Tap(const std::string& path) {
    SceneObject* o = Find(path);
    ASSERT_TRUE(o && o->ActiveInHierarchy()) << path;
    Tap(ScreenOf(o));
  }

  dino::MainGameState* Round() {
    auto* main = dino::MainController::Instance();
    auto* machine = main ? main->mainStates.Get() : nullptr;
    return machine ? dynamic_cast<dino::MainGameState*>(machine->CurrentState()) : nullptr;
  }
  int Marked() { return Round()->controllFinal.Get()->numeroSorteado; }

  // From the intro (skipped by a tap after its first second) to a round.
  void EnterRound() {
    Turn(1.3);
    Tap(glm::vec2(kScreen) / 2.f);
    Turn(1.0, [&] { return Find("InicialCanvas/PlayButton") != nullptr; });
    Turn(0.6);
    Tap("InicialCanvas/PlayButton");
    Turn(0.6);
    Tap("SelecaoCanvas/Cards/Dino1");
    Turn(1.0, [&] { return Round() != nullptr; });
    ASSERT_NE(Round(), nullptr);
    Turn(0.6);
  }

  // Drags the marked place's piece onto it; the time of the release.
  double PlaceMarked() {
    const auto k = static_cast<size_t>(Marked() - 1);
    SceneObject* piece = Round()->pecas[k].Get();
    glm::vec2 from = ScreenOf(piece), to = ScreenOf(Round()->pecasFinais[k].Get());
    mouse.Move(from);
    Turn(0.05);
    mouse.Down(from);
    Turn(0.05);
    for (int i = 1; i <= 8; ++i) {
      mouse.Move(from + (to - from) * (static_cast<float>(i) / 8.f));
      Turn(0.02);
    }
    mouse.Up(to);
    const double released = Now();
    runtime.Tick();
    return released;
  }

  std::filesystem::path dataDir_;
  SdlBackend backend;
  Runtime runtime;
  SyntheticMouse mouse{kScreen.y};
};

// After a correct drop the next place is marked and its glow breathes at
// display rate, then holds still: the untouched round draws nothing and the
// loop turns about once a second, until the hint wakes it eight seconds after
// the drop and plays in full at display rate.
TEST_F(RealLoop, TheGlowBreathesThenRestsAndTheHintComesOnTimeInFull) {
  EnterRound();
  const int first = Marked();
  const double dropped = PlaceMarked();
  ASSERT_TRUE(Round()->pecas[static_cast<size_t>(first - 1)]
                  ->GetComponent<dino::PecaControll>()
                  ->estaNoLugar);
  auto* hint = Find("Round")->GetComponent<dino::StuckHint>();
  ASSERT_NE(hint, nullptr);

  // The next mark, a second after the drop.
  Turn(3.0, [&] { return Marked() != first; });
  ASSERT_NE(Marked(), first);
  auto* glow = Round()->pecasFinais[static_cast<size_t>(Marked() - 1)]
                   ->GetComponent<dino::PlaceHighlight>();
  ASSERT_NE(glow, nullptr);
  Turn(0.5, [&] { return glow->Breathing(); });

  // Breathing: frames at display rate.
  const double breatheStart = Now();
  const uint64_t breatheDrawn = Drawn();
  Turn(6.0, [&] { return !glow->Breathing(); });
  ASSERT_FALSE(glow->Breathing()) << "the glow holds still after a few seconds";
  const double breathed = Now() - breatheStart;
  EXPECT_GE(static_cast<double>(Drawn() - breatheDrawn) / breathed, 20.0)
      << Drawn() - breatheDrawn << " frames in " << breathed << " s";

  // Still: nothing drawn, about a turn a second, until the hint.
  const uint64_t stillFrame = runtime.FrameCount();
  const uint64_t stillDrawn = Drawn();
  const double stillStart = Now();
  Turn(12.0, [&] { return hint->HintsShown() > 0; });
  ASSERT_EQ(hint->HintsShown(), 1);
  const double hintAt = Now() - dropped;
  const double still = Now() - stillStart;
  EXPECT_NEAR(hintAt, 8.0, 0.5);
  EXPECT_LE(Drawn() - stillDrawn, 1u) << "an untouched round draws nothing between hints";
  EXPECT_LE(static_cast<double>(runtime.FrameCount() - stillFrame), still + 2.0);

  // The wiggle plays across many drawn frames, then the screen rests again.
  const uint64_t hintDrawn = Drawn();
  Turn(0.8);
  EXPECT_GE(Drawn() - hintDrawn, 10u);
  const uint64_t afterDrawn = Drawn();
  Turn(2.0);
  EXPECT_EQ(Drawn(), afterDrawn);
}

}  // namespace
}  // namespace e2e
