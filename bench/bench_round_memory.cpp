// Memory of a whole round, offscreen at 2340x1080 (a wide phone): the intro,
// the start screen, a drawing chosen and its ten pieces placed, through the
// real SDL renderer. Reports the process's peak resident memory and the
// textures the round left in the renderer.

#include "support/RoundDriver.h"
#include "support/RunTimes.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/sdl/DesktopApp.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/settings/DataFolder.h"
#include "game/AllTypes.h"

namespace fs = std::filesystem;

int main() {
  bench_support::PrintBuild();
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::Log::SetConsoleLevel("error");
  const fs::path data = fs::temp_directory_path() / "dino-bench-round-memory";
  fs::remove_all(data);
  engine::DataFolder::SetOverride(data);
  engine::Random::Seed(20240601);
  dino::RegisterAllTypes(engine::TypeRegistry::Global());

  bool played = false;
  uint64_t textureBytes = 0;
  try {
    engine::DesktopOptions o;
    o.window.offscreen = true;
    o.window.windowSize = {2340, 1080};
    engine::DesktopApp app(o);
    engine::Runtime& rt = app.GetRuntime();
    rt.Scenes().SetSynchronousPrepare(true);
    engine::SceneReader::Install(rt);
    rt.Scenes().LoadNow(0);
    testing_support::RoundDriver player(rt);
    played = player.StartRound(1) && player.PlacePieces();
    player.Run(1.f);  // the congratulation
    textureBytes = app.Backend().GetSdlRenderer().TextureBytes();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_round_memory: %s\n", e.what());
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  fs::remove_all(data);
  if (!played) {
    std::fprintf(stderr, "bench_round_memory: the round could not be played\n");
    return 1;
  }
  std::printf("round_peak_rss_mb %.1f\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  std::printf("round_textures_mb %.1f goal < 64\n", static_cast<double>(textureBytes) / 1048576.0);
  return 0;
}
