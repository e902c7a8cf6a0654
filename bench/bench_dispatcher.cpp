// 100,000 tasks queued from 4 threads and run on the main thread: the
// TaskController against a mutex-guarded vector drained the same way.
#include <benchmark/benchmark.h>

#include "support/RunTimes.h"

#include <functional>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "data/TaskController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSystem.h"
#include "engine/runtime/Runtime.h"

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

// Medians of several runs: the machine is shared and noisy. Iterations are
// counted by the clock: the main thread's own CPU time, mostly spent waiting
// for the producers, would ask for hundreds of them.
BENCHMARK(BM_TaskController)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MutexVector)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  bench_support::PrintBuild();
  benchmark::Initialize(&argc, argv);
  bench_support::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  benchmark::Shutdown();
  bench_support::PrintRatio("dispatcher", times.Of("BM_TaskController"), times.Of("BM_MutexVector"),
                            1.1);
  return 0;
}
