// A REST GET round trip to a local server through RestService, settled on the
// main thread by the real-time loop (idle between requests, woken by the
// answer), against a bare libcurl GET of the same answer reusing one handle
// (and so its connection), as our client does; the server answers at once,
// after 5 ms and after 50 ms. Wall clock and the whole process's CPU time
// are both compared: a loop that spins while it waits shows in the CPU time
// only. A bare GET on a fresh handle each time is measured for reference; it
// has no goal. So are the two thread hand-offs a request makes by design (to
// the worker that drives libcurl, back to the sleeping loop) done bare, with
// nothing else: what is left of the ratio once they are taken out is the
// client's own cost.
#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include "support/RunTimes.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "data/RestService.h"
#include "data/TaskController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/Backend.h"
#include "engine/runtime/Runtime.h"
#include "support/LocalServer.h"

// Named, not anonymous: the unused to_json the macro defines would be an
// error under clang.
namespace rest_bench {
struct Answer {
  int id = 0;
  std::string text;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(Answer, id, text)
};
}  // namespace rest_bench

namespace {

using rest_bench::Answer;

net_test::LocalServer& TheServer() {
  static net_test::LocalServer server([](httplib::Server& s) {
    s.Get(R"(/api/answer/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const int delayMs = std::stoi(req.matches[1]);
      if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      res.set_content(R"({"id":1,"text":")" + std::string(480, 'x') + R"("})", "application/json");
    });
  });
  return server;
}

class BenchService : public dino::RestService {};

// No window: the loop sleeps in WaitEvents until a Wake, as on the SDL backend.
class WaitingBackend : public engine::Backend {
 public:
  void PumpEvents(engine::Runtime&) override {}
  void WaitEvents(double timeoutSeconds) override {
    std::unique_lock lock(mutex_);
    woken_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return wake_; });
    wake_ = false;
  }
  void Wake() override {
    {
      std::lock_guard lock(mutex_);
      wake_ = true;
    }
    woken_.notify_one();
  }
  glm::ivec2 ScreenSize() const override { return {1920, 1080}; }
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  bool wake_ = false;
};

void BM_RestGet(benchmark::State& state) {
  engine::Log::SetConsoleLevel("off");
  WaitingBackend backend;
  engine::Runtime runtime(&backend);
  runtime.Scenes().CreateScene("Bench", 0);
  dino::TaskController::Instance();
  BenchService service;
  service.BaseUrl = TheServer().Url("");
  const std::string endpoint = "api/answer/" + std::to_string(state.range(0));
  for (auto _ : state) {
    bool settled = false;
    service.Get<Answer>(endpoint, false)
        .Then([&](const Answer& a) {
          benchmark::DoNotOptimize(a.text.data());
          runtime.RequestRedraw();  // as a screen showing the answer would
          settled = true;
        })
        .Catch([&](const std::exception& e) {
          state.SkipWithError(e.what());
          settled = true;
        });
    while (!settled) {
      runtime.ClearRedraw();  // nothing on screen changes meanwhile
      runtime.Tick();
    }
  }
}
constexpr int kDelaysMs[] = {0, 5, 50};
void Delays(benchmark::internal::Benchmark* b) {
  for (int ms : kDelaysMs) b->Arg(ms);
  b->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_RestGet)->Apply(Delays);

size_t Append(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

bool RawGet(CURL* e, const std::string& url, curl_slist* headers, std::string& body) {
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_PROXY, "");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Append);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
  return curl_easy_perform(e) == CURLE_OK;
}

void BM_RawCurlGet(benchmark::State& state) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const std::string url = TheServer().Url("/api/answer/0");
  for (auto _ : state) {
    CURL* e = curl_easy_init();
    std::string body;
    curl_slist* headers = curl_slist_append(nullptr, "Accept: application/json");
    if (!RawGet(e, url, headers, body)) state.SkipWithError("curl failed");
    curl_easy_cleanup(e);
    curl_slist_free_all(headers);
    benchmark::DoNotOptimize(body.data());
  }
}
BENCHMARK(BM_RawCurlGet)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_RawCurlReusedHandleGet(benchmark::State& state) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const std::string url = TheServer().Url("/api/answer/" + std::to_string(state.range(0)));
  CURL* e = curl_easy_init();
  curl_slist* headers = curl_slist_append(nullptr, "Accept: application/json");
  for (auto _ : state) {
    std::string body;
    if (!RawGet(e, url, headers, body)) state.SkipWithError("curl failed");
    benchmark::DoNotOptimize(body.data());
  }
  curl_easy_cleanup(e);
  curl_slist_free_all(headers);
}
BENCHMARK(BM_RawCurlReusedHandleGet)->Apply(Delays);

// A token to a sleeping thread and back to a sleeping waiter: the hand-offs
// of a request without the request.
void BM_TwoThreadHandOffs(benchmark::State& state) {
  std::mutex mutex;
  std::condition_variable toWorker, toWaiter;
  bool asked = false, answered = false, stop = false;
  std::thread worker([&] {
    std::unique_lock lock(mutex);
    for (;;) {
      toWorker.wait(lock, [&] { return asked || stop; });
      if (stop) return;
      asked = false;
      answered = true;
      lock.unlock();
      toWaiter.notify_one();
      lock.lock();
    }
  });
  for (auto _ : state) {
    {
      std::lock_guard lock(mutex);
      asked = true;
    }
    toWorker.notify_one();
    std::unique_lock lock(mutex);
    toWaiter.wait(lock, [&] { return answered; });
    answered = false;
  }
  {
    std::lock_guard lock(mutex);
    stop = true;
  }
  toWorker.notify_one();
  worker.join();
}
BENCHMARK(BM_TwoThreadHandOffs)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench_support::PrintBuild();
  auto args = bench_support::InterleavedArgs(argc, argv, 5);
  int count = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&count, args.data());
  bench_support::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  // Our client reuses connections: a handle that does is the fair baseline.
  for (int ms : kDelaysMs) {
    const std::string ours = "BM_RestGet/" + std::to_string(ms);
    const std::string bare = "BM_RawCurlReusedHandleGet/" + std::to_string(ms);
    const std::string suffix = "_" + std::to_string(ms) + "ms";
    bench_support::PrintRatio(("rest_get" + suffix).c_str(), times.Of(ours), times.Of(bare), 1.1);
    bench_support::PrintRatio(("rest_get_cpu" + suffix).c_str(), times.CpuOf(ours),
                              times.CpuOf(bare), 1.2);
  }
  const double handOffs = times.Of("BM_TwoThreadHandOffs");
  const double handOffsCpu = times.CpuOf("BM_TwoThreadHandOffs");
  const double ours = times.Of("BM_RestGet/0"), bare = times.Of("BM_RawCurlReusedHandleGet/0");
  const double oursCpu = times.CpuOf("BM_RestGet/0");
  const double bareCpu = times.CpuOf("BM_RawCurlReusedHandleGet/0");
  if (handOffs > 0 && bare > 0 && bareCpu > 0) {
    std::printf("reference rest_hand_offs_us %.1f cpu %.1f\n", handOffs, handOffsCpu);
    std::printf("reference rest_get_0ms_less_hand_offs %.3f cpu %.3f\n", (ours - handOffs) / bare,
                (oursCpu - handOffsCpu) / bareCpu);
  }
  const double fresh = times.Of("BM_RawCurlGet");
  if (fresh > 0)
    std::printf("reference rest_get_vs_fresh_handle %.3f\n", times.Of("BM_RestGet/0") / fresh);
  benchmark::Shutdown();
  return 0;
}
