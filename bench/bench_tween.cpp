// Stepping 10,000 running float tweens: our pool against tweeny, same ease.
#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>
#include "support/RunTimes.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/TweenManager.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counts allocations so the step loop can show it makes none. GCC sees the
// malloc/free pair through the replaced operators and warns wrongly.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kTweens = 10000;
constexpr float kLongDuration = 1e9f;  // stays running however long the benchmark runs

// 10,000 float tweens, each on its own target object.
struct OurTweens {
  engine::Runtime runtime;
  engine::TweenManager& manager = runtime.Service<engine::TweenManager>();
  std::vector<std::unique_ptr<engine::Object>> targets;
  std::vector<float> values = std::vector<float>(kTweens, 0.f);

  OurTweens() {
    for (int i = 0; i < kTweens; ++i) {
      targets.push_back(std::make_unique<engine::Object>());
      float* v = &values[i];
      manager
          .Float(
              *targets.back(), [v] { return *v; }, [v](float x) { *v = x; }, 1.f, kLongDuration)
          .SetEase(engine::Ease::OutQuad);
    }
    manager.Step(0.016f);  // past the first step, which takes the start values
  }
};

void BM_TweenStep(benchmark::State& state) {
  OurTweens t;
  for (auto _ : state) {
    t.manager.Step(0.016f);
    benchmark::DoNotOptimize(t.values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenStep);

void BM_TweenyStep(benchmark::State& state) {
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i)
    tweens.push_back(
        tweeny::from(0.f).to(1.f).during(1000000000u).via(tweeny::easing::quadraticOut));
  std::vector<float> values(kTweens, 0.f);
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) values[i] = tweens[i].step(16);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenyStep);

long AllocationsPerStep() {
  OurTweens t;
  constexpr int kSteps = 100;
  const long before = g_allocations.load();
  for (int i = 0; i < kSteps; ++i) t.manager.Step(0.016f);
  return (g_allocations.load() - before) / kSteps;
}

}  // namespace

int main(int argc, char** argv) {
  bench_support::PrintBuild();
  engine::Log::SetConsoleLevel("off");
  benchmark::Initialize(&argc, argv);
  bench_support::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  benchmark::Shutdown();
  bench_support::PrintRatio("tween_step", times.Of("BM_TweenStep"), times.Of("BM_TweenyStep"), 1.0);
  std::printf("allocations_per_step %ld\n", AllocationsPerStep());
  return 0;
}
