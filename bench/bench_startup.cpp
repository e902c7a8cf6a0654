// Start-up: launch to the intro's first presented frame against a bare SDL2
// program that opens a window and the audio device and presents one frame,
// offscreen and, when Xvfb is installed, in a window under X. Both run as
// child processes of this one (this executable started again in a child
// mode); each child prints the monotonic clock right after its first
// present, so process creation, loading and start-up all count and tear-down
// does not.
#include <benchmark/benchmark.h>

#include "support/RunTimes.h"

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/sdl/DesktopApp.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/DataFolder.h"
#include "game/AllTypes.h"

extern char** environ;

namespace {

long long NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void PrintPresented() {
  std::printf("presented %lld\n", NowNs());
  std::fflush(stdout);
}

// The game's own start-up path, as apps/dino-puzzle runs it.
int GameChild(const char* dataDir, bool offscreen) {
  engine::Log::SetConsoleLevel("error");
  engine::DataFolder::SetOverride(dataDir);
  dino::RegisterAllTypes(engine::TypeRegistry::Global());
  engine::DesktopOptions options;
  options.window.offscreen = offscreen;
  options.window.windowSize = {1280, 720};
  engine::DesktopApp app(options);
  engine::Runtime& runtime = app.GetRuntime();
  engine::SceneReader::Install(runtime);
  runtime.Scenes().LoadNow(0);
  runtime.Step(1.f / 60.f);
  PrintPresented();
  return 0;
}

int BareChild() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* w =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720, 0);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
  if (!r) return 1;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  SDL_SetRenderDrawColor(r, 40, 120, 200, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  PrintPresented();
  if (dev) SDL_CloseAudioDevice(dev);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}

std::string g_self;
std::string g_dataDir;

// Milliseconds from spawning the child to its first present; -1 on failure.
double Launch(const char* mode) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  std::vector<std::string> args{g_self, std::string("--child=") + mode, g_dataDir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  long long start = NowNs();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, g_self.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return -1;
  }
  std::string text;
  char buf[256];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  long long presented = 0;
  auto at = text.find("presented ");
  if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  presented = std::atoll(text.c_str() + at + 10);
  return static_cast<double>(presented - start) / 1e6;
}

std::vector<double> g_game, g_bare, g_gameX, g_bareX;

void Measure(benchmark::State& state, const char* mode, std::vector<double>& into) {
  for (auto _ : state) {
    double ms = Launch(mode);
    if (ms < 0) {
      state.SkipWithError("child failed");
      return;
    }
    into.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
}

// Offscreen, then under X in a window when the display could be started.
std::string g_display;

void WithDriver(bool x, benchmark::State& state) {
  if (x && g_display.empty()) {
    state.SkipWithError("no X display (install xvfb)");
    return;
  }
  setenv("SDL_VIDEODRIVER", x ? "x11" : "offscreen", 1);
  if (x) setenv("DISPLAY", g_display.c_str(), 1);
}

void BM_GameStartup(benchmark::State& state) {
  WithDriver(false, state);
  Measure(state, "game", g_game);
}
void BM_BareSdlStartup(benchmark::State& state) {
  WithDriver(false, state);
  Measure(state, "bare", g_bare);
}
void BM_GameStartupX(benchmark::State& state) {
  WithDriver(true, state);
  if (!state.error_occurred()) Measure(state, "game-x", g_gameX);
}
void BM_BareSdlStartupX(benchmark::State& state) {
  WithDriver(true, state);
  if (!state.error_occurred()) Measure(state, "bare", g_bareX);
}

BENCHMARK(BM_GameStartup)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSdlStartup)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameStartupX)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSdlStartupX)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

// A private X server for the children: Xvfb, which writes its display
// number to a pipe once it takes clients. Empty when it cannot be started.
pid_t g_xvfb = 0;

std::string StartXvfb() {
  int fds[2];
  if (pipe(fds) != 0) return "";
  std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args{"Xvfb", "-displayfd",   fd,          "-screen",
                                "0",    "1920x1080x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawnp(&g_xvfb, "Xvfb", &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  std::string number;
  char c;
  while (rc == 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (rc != 0 || number.empty()) {
    if (rc == 0) kill(g_xvfb, SIGTERM), waitpid(g_xvfb, nullptr, 0);
    g_xvfb = 0;
    return "";
  }
  return ":" + number;
}

void StopXvfb() {
  if (g_xvfb <= 0) return;
  kill(g_xvfb, SIGTERM);
  waitpid(g_xvfb, nullptr, 0);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  bench_support::PrintBuild();
  if (argc >= 2 && std::strncmp(argv[1], "--child=", 8) == 0) {
    std::string mode = argv[1] + 8;
    try {
      if (mode == "game") return GameChild(argc >= 3 ? argv[2] : "/tmp", true);
      if (mode == "game-x") return GameChild(argc >= 3 ? argv[2] : "/tmp", false);
      if (mode == "bare") return BareChild();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bench_startup child: %s\n", e.what());
    }
    return 1;
  }
  // Children run in a data folder of their own; both open the same audio device.
  g_display = StartXvfb();
  char dir[] = "/tmp/dino-bench-startup-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  g_dataDir = dir;
  char* base = SDL_GetBasePath();
  if (!base) return 1;
  g_self = std::string(base) + "bench_startup";
  SDL_free(base);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  StopXvfb();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (g_game.empty() || g_bare.empty()) return 1;
  double game = Median(g_game), bare = Median(g_bare);
  std::printf("startup_ms %.1f goal < 400\n", game);
  std::printf("bare_sdl_startup_ms %.1f\n", bare);
  std::printf("ratio startup %.3f goal <= 2\n", game / bare);
  if (!g_gameX.empty() && !g_bareX.empty()) {
    double gameX = Median(g_gameX), bareX = Median(g_bareX);
    std::printf("startup_x_ms %.1f\nbare_sdl_startup_x_ms %.1f\n", gameX, bareX);
    std::printf("ratio startup_x %.3f goal <= 1.25\n", gameX / bareX);
  }
  return 0;
}
