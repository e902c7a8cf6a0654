// A still screen for 5 seconds through the real loop against a bare SDL loop
// waiting for events: the process CPU time each costs once the screen was
// drawn (medians of three), and the loop's turns and draws meanwhile.
#include <benchmark/benchmark.h>

#include "support/RunTimes.h"

#include <SDL2/SDL.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/sdl/DesktopApp.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/runtime/Runtime.h"

using namespace engine;

namespace {

constexpr double kSeconds = 5.0;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}
double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

std::unique_ptr<DesktopApp> g_app;
double g_loopCpu = 0, g_loopWall = 0, g_bareCpu = 0, g_bareWall = 0;
// One sample per repetition: a few tens of milliseconds of CPU over five
// seconds is easily shifted by the rest of the machine, so medians count.
std::vector<double> g_loopCpus, g_loopWalls, g_bareCpus;
// CPU seconds per wall second: the real loop ends on a turn boundary, so its
// period runs a little longer than the bare loop's.
std::vector<double> g_loopRates, g_bareRates;

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
uint64_t g_frames = 0, g_drawn = 0;

void DrawStill(SdlRenderer& r) {
  r.Begin(Color(0.9f, 0.8f, 0.5f));
  for (int i = 0; i < 20; ++i) {
    float x = 50.f + i * 90.f;
    r.DrawQuad(nullptr, Quad{{{x, 100}, {x + 80, 100}, {x + 80, 300}, {x, 300}}},
               Color(0.2f, 0.5f, 0.9f));
  }
  TextStyle style;
  r.DrawText("Pick a dinosaur", style, 1.f, Quad{{{0, 800}, {1920, 800}, {1920, 900}, {0, 900}}},
             Color::Black());
  r.End();
}

void BM_RealLoop(benchmark::State& state) {
  Runtime& rt = g_app->GetRuntime();
  SdlRenderer& r = g_app->Backend().GetSdlRenderer();
  static bool staged = false;
  static double start = 0.0;
  if (!staged) {
    staged = true;
    // Stands in for the UI: draws when asked, then lets the loop idle.
    rt.AddStage(FrameStage::Render, [&rt, &r] {
      if (!rt.RedrawRequested()) return;
      DrawStill(r);
      rt.ClearRedraw();
    });
  }
  for (auto _ : state) {
    // The screen appears, as the bare loop's does before it is measured...
    rt.RequestRedraw();
    rt.Tick();
    // ...then stays still: the real loop's turns, measured, for kSeconds.
    start = rt.Time();
    const uint64_t drawn = r.FramesDrawn();
    double cpu = CpuSeconds(), wall = WallSeconds();
    uint64_t frames = rt.FrameCount();
    while (rt.Time() - start < kSeconds) rt.Tick();
    g_loopCpu = CpuSeconds() - cpu;
    g_loopWall = WallSeconds() - wall;
    g_frames = rt.FrameCount() - frames;
    g_drawn = r.FramesDrawn() - drawn;
    g_loopCpus.push_back(g_loopCpu);
    g_loopWalls.push_back(g_loopWall);
    g_loopRates.push_back(g_loopCpu / g_loopWall);
  }
  state.counters["cpu_s"] = g_loopCpu;
  state.counters["frames"] = static_cast<double>(g_frames);
}

void BM_BareLoop(benchmark::State& state) {
  for (auto _ : state) {
    DrawStill(g_app->Backend().GetSdlRenderer());
    double cpu = CpuSeconds(), wall = WallSeconds();
    SDL_Event e;
    while (WallSeconds() - wall < kSeconds) SDL_WaitEventTimeout(&e, 100);
    g_bareCpu = CpuSeconds() - cpu;
    g_bareWall = WallSeconds() - wall;
    g_bareCpus.push_back(g_bareCpu);
    g_bareRates.push_back(g_bareCpu / g_bareWall);
  }
  state.counters["cpu_s"] = g_bareCpu;
}

BENCHMARK(BM_RealLoop)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);
BENCHMARK(BM_BareLoop)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  bench_support::PrintBuild();
  benchmark::Initialize(&argc, argv);
  Log::SetConsoleLevel("error");
  DesktopOptions o;
  o.window.offscreen = true;
  o.window.windowSize = {1920, 1080};
  g_app = std::make_unique<DesktopApp>(o);
  benchmark::RunSpecifiedBenchmarks();
  g_app.reset();
  g_loopCpu = Median(g_loopCpus);
  g_loopWall = Median(g_loopWalls);
  g_bareCpu = Median(g_bareCpus);
  // A floor of 1 ms a second keeps the ratio meaningful when the bare loop costs nothing.
  double ratio = std::max(Median(g_loopRates), 2e-4) / std::max(Median(g_bareRates), 2e-4);
  // Of the last still period: loop turns and draws after the screen appeared.
  std::printf("frames %llu drawn %llu over %.2f s goal <= 1 a second, 0 draws\n",
              static_cast<unsigned long long>(g_frames), static_cast<unsigned long long>(g_drawn),
              g_loopWall);
  std::printf("ratio idle_cpu %.3f goal <= 1.0\n", ratio);
  std::printf("idle_cpu_percent %.3f goal < 2\n", 100.0 * g_loopCpu / g_loopWall);
  return 0;
}
