// What one frame of the runtime costs per component with an OnFrame, next to
// the bare virtual calls it has to make.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/headless/HeadlessBackend.h"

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
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only on a terminal, so scripts can read the lines.
  RecordingReporter() : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular) {}
  std::map<std::string, double> nanos;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        nanos[r.run_name.function_name] = r.GetAdjustedRealTime();
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto frame = reporter.nanos.find("BM_FrameStep");
  auto calls = reporter.nanos.find("BM_VirtualCalls");
  if (frame != reporter.nanos.end() && calls != reporter.nanos.end() && calls->second > 0)
    std::printf("ratio frame_step %.2f goal <= 2\n", frame->second / calls->second);
  return 0;
}
