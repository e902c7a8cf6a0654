// Plays the real scenes offscreen for a number of minutes: whole rounds with
// random taps and wrong drags between the right ones, on the real renderer.
// Prints the resident memory at the start and the end and every error line;
// fails when there was any error line.   Usage: soak MINUTES [WIDTH HEIGHT]
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SyntheticMouse.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/DataFolder.h"
#include "game/AllTypes.h"
#include "game/ControllFinal.h"
#include "game/MainController.h"
#include "game/MainGameState.h"
#include "game/PecaControll.h"
#include "states/StateMachine.h"
#include "support/RoundDriver.h"

using namespace engine;

namespace {

constexpr int kDrawings = 6;

// Kilobytes of resident memory (VmRSS), 0 when unknown.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// Kilobytes the heap holds in use: unlike resident memory, not raised by
// fragmentation or by pages the allocator keeps for later.
long HeapKb() { return static_cast<long>(mallinfo2().uordblks / 1024); }

class Player {
 public:
  Player(Runtime& runtime, glm::ivec2 screen)
      : screen_(screen),
        mouse_(screen.y),
        finger_(mouse_),
        driver_(runtime, &finger_),
        random_(14) {}

  void Run(float seconds) { driver_.Run(seconds); }
  long Frames() const { return driver_.Frames(); }

  glm::vec2 AnyPoint() {
    return {std::uniform_real_distribution<float>(0.f, static_cast<float>(screen_.x))(random_),
            std::uniform_real_distribution<float>(0.f, static_cast<float>(screen_.y))(random_)};
  }
  int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }

  // One round from its start to the congratulation panel; false when random
  // taps led away from it (the next round starts afresh).
  bool PlayRound(dino::MainController& controller, int drawing = 0) {
    // Through the selection screen, as a person starts a new round.
    controller.ShowSelecao();
    Run(0.5f);
    controller.ShowGame(drawing > 0 ? drawing : Pick(1, kDrawings));
    Run(0.5f);
    auto* game = controller.mainStates.Get()->GetState<dino::MainGameState>();
    if (Placed(*game) != 0) throw std::runtime_error("a new round started with pieces in place");
    for (int actions = 0;; ++actions) {
      if (controller.mainStates.Get()->CurrentState() != game) return false;
      if (Placed(*game) == dino::MainGameState::kPieces) break;
      if (actions == 400) throw std::runtime_error("a round did not end after 400 moves");
      const int marked = game->controllFinal.Get()->numeroSorteado;
      if (marked < 1 || marked > dino::MainGameState::kPieces) {
        Run(0.2f);
        continue;
      }
      switch (Pick(0, 5)) {
        case 0:  // a tap anywhere: a button, a piece, nothing
          driver_.TapAt(AnyPoint());
          controller.ToggleInstrucoes(false);
          Run(0.3f);
          break;
        case 1: {  // a piece dropped somewhere else: it flies back
          const int piece = Pick(1, dino::MainGameState::kPieces);
          driver_.Drag(game->pecas[piece - 1].Get(), AnyPoint(), 6);
          Run(0.8f);
          break;
        }
        default:  // the marked piece onto its place
          driver_.PlaceMarked();
      }
    }
    Run(0.6f);
    if (!game->Parabens.Get() || !game->Parabens.Get()->ActiveInHierarchy())
      throw std::runtime_error("ten pieces placed, but no congratulation panel");
    return true;
  }

  static int Placed(const dino::MainGameState& game) {
    int placed = 0;
    for (const auto& p : game.pecas)
      if (const auto* piece = p ? p->GetComponent<dino::PecaControll>() : nullptr)
        placed += piece->estaNoLugar;
    return placed;
  }

 private:
  glm::ivec2 screen_;
  SyntheticMouse mouse_;
  testing_support::DeviceFinger<SyntheticMouse> finger_;
  testing_support::RoundDriver driver_;
  std::mt19937 random_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: soak MINUTES [WIDTH HEIGHT]\n");
    return 2;
  }
  const double minutes = std::atof(argv[1]);
  const glm::ivec2 screen =
      argc == 4 ? glm::ivec2(std::atoi(argv[2]), std::atoi(argv[3])) : glm::ivec2(1280, 720);
  if (!(minutes > 0) || screen.x <= 0 || screen.y <= 0) {
    std::fprintf(stderr, "soak: bad minutes or size\n");
    return 2;
  }
  const auto data = std::filesystem::temp_directory_path() / "dino-soak";
  try {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    DataFolder::SetOverride(data);
    Log::SetConsoleLevel("off");
    LogCapture log;
    Random::Seed(14);
    dino::RegisterAllTypes(TypeRegistry::Global());
    SdlBackendOptions o;
    o.offscreen = true;
    o.vsync = false;
    o.windowSize = screen;
    SdlBackend backend(o);
    Runtime runtime(&backend);
    runtime.Scenes().SetSynchronousPrepare(true);
    SceneReader::Install(runtime);
    runtime.Scenes().LoadNow(0);
    Player player(runtime, screen);
    player.Run(6.f);  // the intro, then the main scene
    auto* controller = dino::MainController::Instance();
    if (!controller) throw std::runtime_error("the main scene did not start");

    // Memory is measured once every drawing was played once: its pictures
    // are loaded for good then.
    for (int drawing = 1; drawing <= kDrawings; ++drawing) player.PlayRound(*controller, drawing);
    const long startKb = ResidentKb(), startHeapKb = HeapKb();
    std::printf("soak: start resident %ld KB, heap in use %ld KB\n", startKb, startHeapKb);
    std::fflush(stdout);
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(static_cast<long>(minutes * 60'000));
    int rounds = 0, abandoned = 0, errors = 0;
    while (std::chrono::steady_clock::now() < until) {
      (player.PlayRound(*controller) ? rounds : abandoned)++;
      for (const LogLine& line : log.Lines()) {
        if (line.level != LogLevel::Error) continue;
        if (++errors <= 20) std::printf("soak: error line: %s\n", line.text.c_str());
      }
      log.Clear();
      if (rounds % 10 == 0)
        std::printf("soak: %d rounds, resident %ld KB, heap in use %ld KB\n", rounds, ResidentKb(),
                    HeapKb()),
            std::fflush(stdout);
    }
    const long endKb = ResidentKb(), endHeapKb = HeapKb();
    std::printf("soak: %.1f min, %d whole rounds, %d left by taps, %ld frames, %d error lines\n",
                minutes, rounds, abandoned, player.Frames(), errors);
    std::printf("soak: resident start %ld KB, end %ld KB (%+ld KB)\n", startKb, endKb,
                endKb - startKb);
    std::printf("soak: heap in use start %ld KB, end %ld KB (%+ld KB)\n", startHeapKb, endHeapKb,
                endHeapKb - startHeapKb);
    std::filesystem::remove_all(data);
    return errors == 0 && rounds > 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soak: %s\n", e.what());
    return 1;
  }
}
