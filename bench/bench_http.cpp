// A GET round trip to a local server through HttpClient against a bare
// libcurl easy request with the same options on one handle kept between
// requests: both reuse the server's kept-alive connection.
#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include "support/RunTimes.h"

#include <cstdio>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "support/LocalServer.h"

namespace {

// A function-local static, so the server starts on the first call and both benchmarks talk to the
// same one. Each of them asks for the URL before its timed loop, which keeps that start out of the
// measurements.
net_test::LocalServer& TheServer() {
  static net_test::LocalServer server([](httplib::Server& s) {
    s.Get("/ping", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(512, 'x'), "application/json");
    });
  });
  return server;
}

// The client lives outside the loop: one made per request would have no earlier connection to
// reuse.
void BM_HttpClientGet(benchmark::State& state) {
  engine::HttpClient client;
  engine::HttpRequest request;
  request.url = TheServer().Url("/ping");
  for (auto _ : state) {
    auto response = client.Send(request);
    benchmark::DoNotOptimize(response.body.data());
  }
}
BENCHMARK(BM_HttpClientGet);

// libcurl's write callback, called once per chunk, so it appends instead of assigning. Returning
// any count other than size * count makes libcurl abort the transfer.
size_t Append(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}
size_t Header(char*, size_t size, size_t count, void*) { return size * count; }
// Zero means carry on; a nonzero result would cancel the request.
int Progress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return 0; }

void BM_RawCurlGet(benchmark::State& state) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const std::string url = TheServer().Url("/ping");
  CURL* e = curl_easy_init();
  for (auto _ : state) {
    // Reset drops the options but keeps the handle's open connections, so every pass pays for
    // setting options again yet not for a new connection.
    curl_easy_reset(e);
    std::string body;
    // Zeroed so that SkipWithError gets a terminated string even if libcurl writes no message.
    char errors[CURL_ERROR_SIZE] = {};
    // A header name with nothing after the colon tells libcurl to leave that header out.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Header);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Progress);
    // Without this libcurl would not call Progress at all.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    if (curl_easy_perform(e) != CURLE_OK) state.SkipWithError(errors);
    // libcurl keeps only a pointer to the list, so it can be freed only once the transfer is over.
    // A failed request gets here too, as SkipWithError does not leave the loop body.
    curl_slist_free_all(headers);
    benchmark::DoNotOptimize(body.data());
  }
  curl_easy_cleanup(e);
}
BENCHMARK(BM_RawCurlGet);

}  // namespace

int main(int argc, char** argv) {
  bench_support::PrintBuild();
  benchmark::Initialize(&argc, argv);
  bench_support::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  bench_support::PrintRatio("http_get", times.Of("BM_HttpClientGet"), times.Of("BM_RawCurlGet"),
                            1.3);
  benchmark::Shutdown();
  return 0;
}
