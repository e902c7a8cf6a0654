// Tasks queued from 4 threads and run on the main thread, 100k, 1M and 10M
// of them: the TaskController against a mutex-guarded vector swapped out
// under the lock and run outside it, and against the concurrent queue the
// controller stands on, used directly.
#include <benchmark/benchmark.h>

#include "support/RunTimes.h"

#include <functional>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <concurrentqueue/concurrentqueue.h>

#include "data/TaskController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSystem.h"
#include "engine/runtime/Runtime.h"

namespace {

constexpr int kThreads = 4;
constexpr int64_t kSizes[] = {100000, 1000000, 10000000};

template <class Queue>
void Produce(int64_t tasks, Queue&& queue) {
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int64_t i = 0; i < tasks / kThreads; ++i) queue();
    });
  for (auto& th : threads) th.join();
}

void Check(benchmark::State& state, long ran) {
  if (ran != state.iterations() * state.range(0)) state.SkipWithError("not every task ran");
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
    Produce(state.range(0), [&] { tc->RunOnMainThread([&ran] { ++ran; }); });
    runtime.Step(0.016f);
  }
  Check(state, ran);
}

void BM_SwapVector(benchmark::State& state) {
  std::mutex lock;
  std::vector<std::function<void()>> tasks, running;
  long ran = 0;
  for (auto _ : state) {
    Produce(state.range(0), [&] {
      std::lock_guard g(lock);
      tasks.emplace_back([&ran] { ++ran; });
    });
    {
      std::lock_guard g(lock);
      running.swap(tasks);
    }
    for (auto& task : running) task();
    running.clear();
  }
  Check(state, ran);
}

void BM_ConcurrentQueue(benchmark::State& state) {
  moodycamel::ConcurrentQueue<std::function<void()>> queue;
  std::vector<std::function<void()>> running;
  long ran = 0;
  for (auto _ : state) {
    Produce(state.range(0), [&] { queue.enqueue([&ran] { ++ran; }); });
    while (queue.try_dequeue_bulk(std::back_inserter(running), SIZE_MAX) > 0) {
    }
    for (auto& task : running) task();
    running.clear();
  }
  Check(state, ran);
}

// Medians of several runs: the machine is shared and noisy. Iterations are
// counted by the clock: the main thread's own CPU time, mostly spent waiting
// for the producers, would ask for hundreds of them.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t size : kSizes) b->Arg(size);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_TaskController)->Apply(Sizes);
BENCHMARK(BM_SwapVector)->Apply(Sizes);
BENCHMARK(BM_ConcurrentQueue)->Apply(Sizes);

std::string Named(const char* base, int64_t size) {
  return std::string(base) + "_" +
         (size >= 1000000 ? std::to_string(size / 1000000) + "m"
                          : std::to_string(size / 1000) + "k");
}

}  // namespace

int main(int argc, char** argv) {
  bench_support::PrintBuild();
  auto args = bench_support::InterleavedArgs(argc, argv, 5);
  int n = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&n, args.data());
  bench_support::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  benchmark::Shutdown();
  auto of = [&](const char* name, int64_t size) {
    return times.Of(std::string(name) + "/" + std::to_string(size));
  };
  for (int64_t size : kSizes) {
    bench_support::PrintRatio(Named("dispatcher", size).c_str(), of("BM_TaskController", size),
                              of("BM_SwapVector", size), 1.1);
    bench_support::PrintRatio(Named("dispatcher_vs_queue", size).c_str(),
                              of("BM_TaskController", size), of("BM_ConcurrentQueue", size), 1.5);
  }
  const int64_t small = kSizes[0], large = kSizes[2];
  bench_support::PrintRatio("dispatcher_per_task_10m_vs_100k",
                            of("BM_TaskController", large) / large,
                            of("BM_TaskController", small) / small, 1.5);
  return 0;
}
