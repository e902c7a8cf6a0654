// A REST GET round trip to a local server through RestService, settled on the
// main thread by stepping a runtime, against a bare libcurl GET of the same
// answer on a fresh handle.
#include <benchmark/benchmark.h>

#include "support/RunTimes.h"
#include <curl/curl.h>
#include <httplib.h>

#include <cstdio>
#include <string>
#include <thread>

#include "data/RestService.h"
#include "data/TaskController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneSystem.h"

namespace {

struct Answer {
  int id = 0;
  std::string text;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(Answer, id, text)
};

class Server {
 public:
  Server() {
    server_.Get("/api/answer", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"id":1,"text":")" + std::string(480, 'x') + R"("})", "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~Server() {
    server_.stop();
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

Server& TheServer() {
  static Server server;
  return server;
}

class BenchService : public dino::RestService {};

void BM_RestGet(benchmark::State& state) {
  engine::Log::SetConsoleLevel("off");
  engine::Runtime runtime;
  runtime.Scenes().CreateScene("Bench", 0);
  dino::TaskController::Instance();
  BenchService service;
  service.BaseUrl = TheServer().Base();
  for (auto _ : state) {
    bool settled = false;
    service.Get<Answer>("api/answer", false)
        .Then([&](const Answer& a) {
          benchmark::DoNotOptimize(a.text.data());
          settled = true;
        })
        .Catch([&](const std::exception& e) {
          state.SkipWithError(e.what());
          settled = true;
        });
    while (!settled) runtime.Step(0.001f);
  }
}
BENCHMARK(BM_RestGet);

size_t Append(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

void BM_RawCurlGet(benchmark::State& state) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const std::string url = TheServer().Base() + "/api/answer";
  for (auto _ : state) {
    CURL* e = curl_easy_init();
    std::string body;
    curl_slist* headers = curl_slist_append(nullptr, "Accept: application/json");
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(e) != CURLE_OK) state.SkipWithError("curl failed");
    curl_easy_cleanup(e);
    curl_slist_free_all(headers);
    benchmark::DoNotOptimize(body.data());
  }
}
BENCHMARK(BM_RawCurlGet);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench_support::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  bench_support::PrintRatio("rest_get", times.Of("BM_RestGet"), times.Of("BM_RawCurlGet"), 1.3);
  benchmark::Shutdown();
  return 0;
}
