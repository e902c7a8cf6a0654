// Pointer dispatch over a screen of 500 UI images: the time one pointer event
// (a move to a new place, hit-tested and dispatched) takes.
#include <benchmark/benchmark.h>

#include "support/RunTimes.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

struct Screen {
  engine::HeadlessBackend backend{{1920, 1080}};
  std::unique_ptr<engine::Runtime> runtime;
  engine::EventSystem* events = nullptr;

  Screen() {
    engine::Log::SetConsoleLevel("off");
    runtime = std::make_unique<engine::Runtime>(&backend);
    runtime->Scenes().CreateScene("Bench", 0);
    auto* canvasObj = engine::SceneObject::Create("canvas");
    canvasObj->AddComponent<engine::Canvas>();
    // 20 panels of 25 images, a grid over the whole screen.
    for (int p = 0; p < 20; ++p) {
      auto* panel = engine::SceneObject::Create("panel", canvasObj);
      panel->AddComponent<engine::RectTransform>();
      for (int i = 0; i < 25; ++i) {
        int n = p * 25 + i;
        auto* o = engine::SceneObject::Create("img", panel);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->SetAnchoredPosition({(n % 25) * 76.f - 912.f, (n / 25) * 54.f - 513.f});
        rt->SetSizeDelta({70, 50});
        o->AddComponent<engine::Image>();
      }
    }
    events = &runtime->Service<engine::EventSystem>();
    runtime->Step(0.016f);
  }

  // One event: the pointer moves, the event system dispatches.
  void Event(int i) {
    auto& p = runtime->MutablePointer();
    p.present = true;
    p.position = {static_cast<float>((i * 37) % 1920), static_cast<float>((i * 53) % 1080)};
    p.movedThisFrame = true;
    events->Process();
  }
};

void BM_PointerEventOver500Images(benchmark::State& state) {
  Screen screen;
  int i = 0;
  for (auto _ : state) screen.Event(i++);
}
BENCHMARK(BM_PointerEventOver500Images);

}  // namespace

int main(int argc, char** argv) {
  bench_support::PrintBuild();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  Screen screen;
  const int n = 2000;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) screen.Event(i);
  double us =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
      n;
  std::printf("hit_test_us %.2f goal < 5\n", us);
  return 0;
}
