// Pointer hit tests over screens of 500, 5k and 50k UI images, each point
// covered by about 1, 10 or 100 of them: the event system's hit test against
// a flat front-to-back scan of the same rectangles in screen space. Also the
// time one whole pointer event (a move, hit-tested and dispatched) takes on
// the 500-image screen.
#include <benchmark/benchmark.h>

#include "support/RunTimes.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr int kImages[] = {500, 5000, 50000};
constexpr int kDensities[] = {1, 10, 100};
constexpr float kWidth = 1920, kHeight = 1080;

// Where the images are, in draw order: `images / density` grid cells over
// the screen, `density` images stacked in each, in panels of 25.
struct Layout {
  std::vector<engine::Rect> rects;  // screen space, lower-left origin

  Layout(int images, int density) {
    const int cells = images / density;
    const int columns = static_cast<int>(std::ceil(std::sqrt(cells * kWidth / kHeight)));
    const int rows = (cells + columns - 1) / columns;
    const float w = kWidth / columns, h = kHeight / rows;
    for (int i = 0; i < images; ++i) {
      const int cell = i % cells;
      const float x = (cell % columns) * w, y = (cell / columns) * h;
      // Slightly shifted copies, so the front one covers only part of the cell.
      const float shift = static_cast<float>(i / cells) * 0.01f;
      rects.push_back({x + shift, y + shift, w * 0.92f, h * 0.92f});
    }
  }
};

// Pointer positions, the same sequence on both sides.
glm::vec2 Point(int i) {
  return {static_cast<float>((i * 37) % 1920) + 0.5f, static_cast<float>((i * 53) % 1080) + 0.5f};
}

struct Screen {
  engine::HeadlessBackend backend{{1920, 1080}};
  std::unique_ptr<engine::Runtime> runtime;
  engine::EventSystem* events = nullptr;

  explicit Screen(const Layout& layout) {
    engine::Log::SetConsoleLevel("off");
    runtime = std::make_unique<engine::Runtime>(&backend);
    runtime->Scenes().CreateScene("Bench", 0);
    auto* canvasObj = engine::SceneObject::Create("canvas");
    canvasObj->AddComponent<engine::Canvas>();
    engine::SceneObject* panel = nullptr;
    for (size_t n = 0; n < layout.rects.size(); ++n) {
      if (n % 25 == 0) {
        panel = engine::SceneObject::Create("panel", canvasObj);
        auto* prt = panel->AddComponent<engine::RectTransform>();
        prt->SetAnchorMin({0, 0});
        prt->SetAnchorMax({1, 1});
        prt->SetSizeDelta({0, 0});
      }
      const engine::Rect& r = layout.rects[n];
      auto* o = engine::SceneObject::Create("img", panel);
      auto* rt = o->AddComponent<engine::RectTransform>();
      rt->SetAnchorMin({0, 0});
      rt->SetAnchorMax({0, 0});
      rt->SetPivot({0, 0});
      rt->SetAnchoredPosition({r.x, r.y});
      rt->SetSizeDelta({r.width, r.height});
      o->AddComponent<engine::Image>();
    }
    events = &runtime->Service<engine::EventSystem>();
    runtime->Step(0.016f);
  }

  // One event: the pointer moves, the event system dispatches.
  void Event(int i) {
    auto& p = runtime->MutablePointer();
    p.present = true;
    p.position = Point(i);
    p.movedThisFrame = true;
    events->Process();
  }
};

// Draw order is back to front: the scan goes from the end.
int FlatScan(const std::vector<engine::Rect>& rects, glm::vec2 p) {
  for (size_t i = rects.size(); i-- > 0;)
    if (rects[i].Contains(p)) return static_cast<int>(i);
  return -1;
}

void BM_HitTest(benchmark::State& state) {
  Layout layout(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Screen screen(layout);
  int i = 0, missed = 0;
  for (auto _ : state) {
    engine::SceneObject* hit = screen.events->Raycast(Point(i++));
    missed += hit == nullptr;
    benchmark::DoNotOptimize(hit);
  }
  benchmark::DoNotOptimize(missed);
}

void BM_FlatScan(benchmark::State& state) {
  Layout layout(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  int i = 0, missed = 0;
  for (auto _ : state) {
    int hit = FlatScan(layout.rects, Point(i++));
    missed += hit < 0;
    benchmark::DoNotOptimize(hit);
  }
  benchmark::DoNotOptimize(missed);
}

void BM_PointerEventOver500Images(benchmark::State& state) {
  Layout layout(500, 1);
  Screen screen(layout);
  int i = 0;
  for (auto _ : state) screen.Event(i++);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int images : kImages)
    for (int density : kDensities) b->Args({images, density});
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_HitTest)->Apply(Sizes);
BENCHMARK(BM_FlatScan)->Apply(Sizes);
BENCHMARK(BM_PointerEventOver500Images)->Unit(benchmark::kMicrosecond);

std::string Named(int images, int density) {
  return "hit_test_" +
         (images >= 1000 ? std::to_string(images / 1000) + "k" : std::to_string(images)) + "_d" +
         std::to_string(density);
}

}  // namespace

// Both sides must find the same image: the objects were made in draw order.
bool SameHits(int images, int density) {
  Layout layout(images, density);
  Screen screen(layout);
  std::vector<engine::SceneObject*> byIndex;
  engine::SceneObject* canvas = screen.runtime->Scenes().Active()->Root(0);
  for (size_t p = 0; p < canvas->ChildCount(); ++p)
    for (size_t i = 0; i < canvas->Child(p)->ChildCount(); ++i)
      byIndex.push_back(canvas->Child(p)->Child(i));
  for (int i = 0; i < 1000; ++i) {
    const int flat = FlatScan(layout.rects, Point(i));
    engine::SceneObject* hit = screen.events->Raycast(Point(i));
    if ((flat < 0 ? nullptr : byIndex[static_cast<size_t>(flat)]) != hit) return false;
  }
  return true;
}

int main(int argc, char** argv) {
  bench_support::PrintBuild();
  if (!SameHits(500, 10)) {
    std::fprintf(stderr, "bench_hit_test: the hit test and the flat scan disagree\n");
    return 1;
  }
  auto args = bench_support::InterleavedArgs(argc, argv, 3);
  int n = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&n, args.data());
  bench_support::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  benchmark::Shutdown();
  auto of = [&](const char* name, int images, int density) {
    return times.Of(std::string(name) + "/" + std::to_string(images) + "/" +
                    std::to_string(density));
  };
  for (int images : kImages)
    for (int density : kDensities)
      bench_support::PrintRatio(Named(images, density).c_str(), of("BM_HitTest", images, density),
                                of("BM_FlatScan", images, density), 1.5);

  Layout layout(500, 1);
  Screen screen(layout);
  const int events = 2000;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < events; ++i) screen.Event(i);
  double us =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
      events;
  std::printf("hit_test_us %.2f goal < 5\n", us);
  return 0;
}
