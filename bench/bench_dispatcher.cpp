// 100,000 tasks queued from 4 threads and run on the main thread: the
// TaskController against a mutex-guarded vector drained the same way.
#include <benchmark/benchmark.h>

#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "data/TaskController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneSystem.h"

namespace {

constexpr int kThreads = 4;
constexpr int kTasks = 100000;

template <class Queue>
void Produce(Queue&& queue) {
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kTasks / kThreads; ++i) queue();
    });
  for (auto& th : threads) th.join();
}

void BM_TaskController(benchmark::State& state) {
  engine::Log::SetConsoleLevel("off");
  engine::Runtime runtime;
  runtime.Scenes().CreateScene("Bench", 0);
  dino::TaskController* tc = dino::TaskController::Instance();
  runtime.Step(0.016f);
  long ran = 0;
  for (auto _ : state) {
    // The instance is read once, as a producer that keeps it would.
    Produce([&] { tc->RunOnMainThread([&ran] { ++ran; }); });
    runtime.Step(0.016f);
  }
  benchmark::DoNotOptimize(ran);
}

void BM_MutexVector(benchmark::State& state) {
  std::mutex lock;
  std::vector<std::function<void()>> tasks;
  long ran = 0;
  for (auto _ : state) {
    Produce([&] {
      std::lock_guard g(lock);
      tasks.emplace_back([&ran] { ++ran; });
    });
    std::lock_guard g(lock);
    for (auto& task : tasks) task();
    tasks.clear();
  }
  benchmark::DoNotOptimize(ran);
}

// Medians of several runs: the machine is shared and noisy.
BENCHMARK(BM_TaskController)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_MutexVector)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

class Collect : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> perIteration;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
        perIteration[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collect reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double ours = reporter.perIteration["BM_TaskController"];
  const double base = reporter.perIteration["BM_MutexVector"];
  if (ours > 0 && base > 0)
    std::cout << "ratio dispatcher " << ours / base << " goal <= 1.5" << std::endl;
  return 0;
}
