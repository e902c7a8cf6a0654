// What one frame of the runtime costs per component with an OnFrame, next to
// the bare virtual calls it has to make.
#include <benchmark/benchmark.h>

#include "support/RunTimes.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/runtime/Runtime.h"

namespace {

constexpr int kObjects = 1000;

class EmptyFrame : public engine::Component {
 public:
  void OnFrame() override {}
};

void BM_FrameStep(benchmark::State& state) {
  engine::HeadlessBackend backend;
  engine::Runtime runtime(&backend);
  runtime.Scenes().SetSynchronousPrepare(true);
  runtime.Scenes().CreateScene("Bench", 0);
  for (int i = 0; i < kObjects; ++i)
    engine::SceneObject::Create("o" + std::to_string(i))->AddComponent<EmptyFrame>();
  runtime.Step(0.016f);  // first-frame moments out of the way
  for (auto _ : state) {
    backend.Advance(0.016);
    runtime.Step(0.016f);
  }
}
// Medians of several runs: a single run of either side wobbles by 20%.
BENCHMARK(BM_FrameStep)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_VirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<engine::Component>> objects;
  for (int i = 0; i < kObjects; ++i) objects.push_back(std::make_unique<EmptyFrame>());
  for (auto _ : state) {
    for (auto& c : objects) {
      benchmark::DoNotOptimize(c.get());
      c->OnFrame();
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_VirtualCalls)->Repetitions(7)->ReportAggregatesOnly(true);

// Keeps the median time per iteration of each benchmark for the ratio line.

}  // namespace

int main(int argc, char** argv) {
  bench_support::PrintBuild();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench_support::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  benchmark::Shutdown();
  bench_support::PrintRatio("frame_step", times.Of("BM_FrameStep"), times.Of("BM_VirtualCalls"), 2);
  return 0;
}
