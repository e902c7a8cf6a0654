// Running float tweens, 10k, 100k and 1M of them, same ease: stepping and
// creating them in our pool against tweeny and against a hand-written loop
// over plain arrays. Durations fit tweeny's 16-bit milliseconds, and every
// tween keeps running for as long as a benchmark steps it.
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

constexpr int kSizes[] = {10000, 100000, 1000000};
constexpr uint16_t kDurationMs = 65000;  // tweeny's limit is 65535
constexpr float kDuration = kDurationMs / 1000.f;
// A step of 1 ms: 65,000 steps before any tween ends, more than a benchmark takes.
constexpr uint32_t kStepMs = 1;
constexpr float kStep = kStepMs / 1000.f;

struct OurTweens {
  engine::Runtime runtime;
  engine::TweenManager& manager = runtime.Service<engine::TweenManager>();
  std::vector<std::unique_ptr<engine::Object>> targets;
  std::vector<float> values;

  explicit OurTweens(int count) : values(static_cast<size_t>(count), 0.f) {
    for (int i = 0; i < count; ++i) targets.push_back(std::make_unique<engine::Object>());
    Start();
    manager.Step(kStep);  // past the first step, which takes the start values
  }
  void Start() {
    for (size_t i = 0; i < values.size(); ++i) {
      float* v = &values[i];
      manager
          .Float(
              *targets[i], [v] { return *v; }, [v](float x) { *v = x; }, 1.f, kDuration)
          .SetEase(engine::Ease::OutQuad);
    }
  }
};

void BM_TweenStep(benchmark::State& state) {
  OurTweens t(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    t.manager.Step(kStep);
    benchmark::DoNotOptimize(t.values.data());
    benchmark::ClobberMemory();
  }
  if (t.manager.ActiveCount() != t.values.size()) state.SkipWithError("tweens ended");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

std::vector<tweeny::tween<float>> TweenyTweens(int count) {
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    tweens.push_back(
        tweeny::from(0.f).to(1.f).during(kDurationMs).via(tweeny::easing::quadraticOut));
  return tweens;
}

void BM_TweenyStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto tweens = TweenyTweens(count);
  std::vector<float> values(static_cast<size_t>(count), 0.f);
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) values[i] = tweens[i].step(kStepMs);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  if (tweens[0].progress() >= 1.f) state.SkipWithError("tweens ended");
  state.SetItemsProcessed(state.iterations() * count);
}

// What a user would write over plain arrays: each tween with its own
// duration and its target behind a pointer (targets live in their objects,
// and the pool writes through one too), the ease inline, and a tween that
// reaches its end takes its goal and leaves the arrays after the pass.
void BM_HandLoopStep(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  std::vector<float> elapsed(count, 0.f), duration(count, kDuration), from(count, 0.f),
      to(count, 1.f), values(count, 0.f);
  std::vector<float*> target(count);
  for (size_t i = 0; i < count; ++i) target[i] = &values[i];
  auto dropEnded = [&] {
    size_t j = 0;
    for (size_t i = 0; i < elapsed.size(); ++i) {
      if (elapsed[i] >= duration[i]) continue;
      elapsed[j] = elapsed[i], duration[j] = duration[i], from[j] = from[i], to[j] = to[i];
      target[j++] = target[i];
    }
    for (auto* v : {&elapsed, &duration, &from, &to}) v->resize(j);
    target.resize(j);
  };
  for (auto _ : state) {
    bool ended = false;
    const size_t n = elapsed.size();
    for (size_t i = 0; i < n; ++i) {
      const float e = elapsed[i] + kStep;
      if (e >= duration[i]) {
        elapsed[i] = duration[i];
        *target[i] = to[i];
        ended = true;
        continue;
      }
      elapsed[i] = e;
      const float t = e / duration[i];
      *target[i] = from[i] + (to[i] - from[i]) * (t * (2.f - t));
    }
    if (ended) dropEnded();
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  if (elapsed.size() != count) state.SkipWithError("tweens ended");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}

// Creating `count` tweens (the pool already holds records for them: a game
// makes and ends tweens all the time).
void BM_TweenCreate(benchmark::State& state) {
  OurTweens t(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    t.manager.KillAll();
    t.manager.Step(kStep);
    state.ResumeTiming();
    t.Start();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TweenyCreate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(static_cast<size_t>(count));
  for (auto _ : state) {
    state.PauseTiming();
    tweens.clear();
    state.ResumeTiming();
    for (int i = 0; i < count; ++i)
      tweens.push_back(
          tweeny::from(0.f).to(1.f).during(kDurationMs).via(tweeny::easing::quadraticOut));
    benchmark::DoNotOptimize(tweens.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : kSizes) b->Arg(size);
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_TweenStep)->Apply(Sizes);
BENCHMARK(BM_TweenyStep)->Apply(Sizes);
BENCHMARK(BM_HandLoopStep)->Apply(Sizes);
BENCHMARK(BM_TweenCreate)->Apply(Sizes);
BENCHMARK(BM_TweenyCreate)->Apply(Sizes);

long AllocationsPerStep() {
  OurTweens t(kSizes[0]);
  constexpr int kSteps = 100;
  const long before = g_allocations.load();
  for (int i = 0; i < kSteps; ++i) t.manager.Step(kStep);
  return (g_allocations.load() - before) / kSteps;
}

std::string Named(const char* base, int size) {
  return std::string(base) + "_" +
         (size >= 1000000 ? std::to_string(size / 1000000) + "m"
                          : std::to_string(size / 1000) + "k");
}

}  // namespace

int main(int argc, char** argv) {
  bench_support::PrintBuild();
  engine::Log::SetConsoleLevel("off");
  auto args = bench_support::InterleavedArgs(argc, argv, 3);
  int n = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&n, args.data());
  bench_support::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  benchmark::Shutdown();
  auto of = [&](const char* name, int size) {
    return times.Of(std::string(name) + "/" + std::to_string(size));
  };
  for (int size : kSizes) {
    bench_support::PrintRatio(Named("tween_step", size).c_str(), of("BM_TweenStep", size),
                              of("BM_TweenyStep", size), 1.0);
    bench_support::PrintRatio(Named("tween_step_vs_hand_loop", size).c_str(),
                              of("BM_TweenStep", size), of("BM_HandLoopStep", size), 3.0);
    bench_support::PrintRatio(Named("tween_create", size).c_str(), of("BM_TweenCreate", size),
                              of("BM_TweenyCreate", size), 2.0);
  }
  const int small = kSizes[0], large = kSizes[2];
  bench_support::PrintRatio("tween_step_per_tween_1m_vs_10k", of("BM_TweenStep", large) / large,
                            of("BM_TweenStep", small) / small, 1.5);
  bench_support::PrintRatio("tween_create_per_tween_1m_vs_10k", of("BM_TweenCreate", large) / large,
                            of("BM_TweenCreate", small) / small, 1.5);
  std::printf("allocations_per_step %ld\n", AllocationsPerStep());
  return 0;
}
