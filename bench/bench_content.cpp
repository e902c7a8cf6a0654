// A 2 MB drawing pack from a local server: queued in the asset downloader,
// cached by the file repository with frames stepped back to back, then
// checked, against a bare libcurl download of the same file to disk on a
// kept-alive connection plus the same check.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/AssetDownloader.h"
#include "data/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSystem.h"
#include "engine/net/Sha256.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/DataFolder.h"
#include "game/ContentPack.h"
#include "game/PackCheck.h"
#include "support/LocalServer.h"
#include "support/RunTimes.h"
#include "support/TestPublisher.h"

namespace {

namespace fs = std::filesystem;
constexpr int kIndex = 7;
// 2 << 20 is 2,097,152 bytes, shared out evenly among the pictures. The JSON around them comes on
// top.
constexpr size_t kPackBytes = 2u << 20;

// A picture of `bytes` bytes: a triangle and many small circles.
std::string Svg(size_t bytes) {
  // In a raw string the backslashes stay in the text, so the quotes are already escaped for JSON
  // and PackText can paste the picture between quotes as it is.
  std::string svg = R"(<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" height=\"200\">)";
  svg += R"(<path d=\"M10 10 L200 20 L120 180 Z\" fill=\"#3fb6a8\"/>)";
  const std::string end = "</svg>";
  // One round adds at most 51 characters, less than the 64 kept free, so a picture of this size
  // never passes `bytes` and ends at most 64 short of it. The remainders keep the shapes inside
  // the 240 by 200 picture: x reaches 229 + 4, y 189 + 4.
  for (int k = 0; svg.size() + end.size() + 64 < bytes; ++k)
    svg += "<path d=\\\"M" + std::to_string(k % 230) + " " + std::to_string(k % 190) +
           " l4 0 l0 4 z\\\" fill=\\\"#2d2346\\\"/>";
  return svg + end;
}

// The pack file's text, as tools/content writes it.
std::string PackText() {
  std::string pieces;
  for (int n = 1; n <= 10; ++n)
    pieces += (n > 1 ? "," : "") + std::string("{\"number\":") + std::to_string(n) +
              ",\"x\":" + std::to_string(n * 40) + ",\"y\":100,\"width\":200,\"height\":180}";
  std::string pictures;
  // The names come from the checker itself, so the pack holds the pictures it expects for this
  // index.
  auto names = dino::PackCheck::ExpectedPictures(kIndex);
  for (const auto& name : names)
    pictures += (pictures.empty() ? "" : ",") + std::string("\"") + name + "\":\"" +
                Svg(kPackBytes / names.size()) + "\"";
  // The index is written out as 7 here, in the outline's name too, so it must change together with
  // kIndex.
  return "{\"index\":7,\"layout\":{\"drawings\":[{\"index\":7,\"width\":1000,\"height\":800,"
         "\"outline\":\"CONTORNO_7\",\"pieces\":[" +
         pieces + "]}]},\"pictures\":{" + pictures + "}}";
}

// A pack and its catalogue entry made from the same text. The members are initialised in the order
// they are declared, so publisher and text are ready when the constructor body measures, hashes
// and signs. Changing the text afterwards would leave the entry wrong.
struct Pack {
  // Signed as tools/content signs: the check below verifies it as the game does.
  test_support::TestPublisher publisher;
  std::string text = PackText();
  dino::ContentPack entry;
  Pack() {
    entry.id = "bench";
    entry.index = kIndex;
    entry.size = static_cast<int64_t>(text.size());
    entry.sha256 = engine::Sha256::Hex(text);
    entry.signature = publisher.Sign(text);
  }
  dino::PackCheck::Origin Origin() const { return {publisher.PublicKey(), false}; }
};

// Built on first use and then kept, so the server and both benchmarks share one text, hash and
// signature.
const Pack& ThePack() {
  static Pack pack;
  return pack;
}

net_test::LocalServer& TheServer() {
  // The handler runs on the server's own threads. C++ initialises the static in ThePack() only
  // once even when threads meet there, so it does not matter who asks first.
  static net_test::LocalServer server([](httplib::Server& s) {
    s.Get("/packs/bench.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(ThePack().text, "application/json");
    });
  });
  return server;
}

// A data folder for one benchmark run, with the process id in its name so that two processes do
// not share it. The content folder is made up front, since the fopen of the curl benchmark creates
// no folders.
struct DataDir {
  fs::path path = fs::temp_directory_path() / ("dino-bench-content-" + std::to_string(::getpid()));
  DataDir() {
    fs::create_directories(path / "content");
    engine::DataFolder::SetOverride(path);
  }
  ~DataDir() {
    // The override goes first, so the data folder no longer points at a directory being deleted.
    engine::DataFolder::ClearOverride();
    fs::remove_all(path);
  }
};

void BM_PackThroughQueueAndCheck(benchmark::State& state) {
  engine::Log::SetConsoleLevel("off");
  DataDir data;
  // Declared after the data folder and before the runtime: destruction runs backwards, so the
  // runtime goes first, then its backend, then the files.
  engine::HeadlessBackend backend;
  engine::Runtime runtime(&backend);
  runtime.Scenes().CreateScene("Bench", 0);
  const std::string url = TheServer().Url("/packs/bench.json");
  for (auto _ : state) {
    auto* downloader = dino::AssetDownloader::Instance();
    // Made now: stale against the copy of the last round, so fetched again.
    downloader->Add(
        dino::AssetDownloader::DownloadableAsset(url, dino::PackCheck::FilePath(ThePack().entry)));
    // The callback sets the flag while frames are stepped. The steps follow one another without
    // sleeping; 1/60 is only the time each frame is told has passed.
    bool done = false;
    downloader->Download().Then([&] { done = true; });
    while (!done) runtime.Step(1.f / 60.f);
    // Both benchmarks end with this same check, so the ratio between them differs only by how the
    // file got to disk.
    auto content = dino::PackCheck::CheckFile(ThePack().entry, ThePack().Origin());
    benchmark::DoNotOptimize(content.pictures.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ThePack().text.size()));
}
// Wall-clock time, because much of a transfer is waiting, which the main thread's CPU time would
// not show.
BENCHMARK(BM_PackThroughQueueAndCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

// fwrite returns whole items, so the product gives bytes. libcurl takes a count other than the one
// offered as a write error and stops the transfer.
size_t Write(char* data, size_t size, size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

void BM_RawCurlPackAndCheck(benchmark::State& state) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  DataDir data;
  const std::string url = TheServer().Url("/packs/bench.json");
  const std::string path =
      dino::FileUtils::GetLocalFilePath(dino::PackCheck::FilePath(ThePack().entry));
  // One handle serves every round, which is what lets libcurl keep the connection open between
  // downloads.
  CURL* e = curl_easy_init();
  for (auto _ : state) {
    FILE* out = std::fopen(path.c_str(), "wb");
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, out);
    if (curl_easy_perform(e) != CURLE_OK) state.SkipWithError("curl failed");
    // Closed before the check: until then the last bytes may still sit in the stream's buffer and
    // the file would read short.
    std::fclose(out);
    auto content = dino::PackCheck::CheckFile(ThePack().entry, ThePack().Origin());
    benchmark::DoNotOptimize(content.pictures.size());
  }
  curl_easy_cleanup(e);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ThePack().text.size()));
}
BENCHMARK(BM_RawCurlPackAndCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  auto args = bench_support::InterleavedArgs(argc, argv, 5);
  // The last entry of the vector is not counted as an argument.
  int count = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&count, args.data());
  bench_support::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  // The times are looked up by text, so these names must follow the benchmark functions when those
  // are renamed.
  bench_support::PrintRatio("content_pack", times.Of("BM_PackThroughQueueAndCheck"),
                            times.Of("BM_RawCurlPackAndCheck"), 1.3);
  benchmark::Shutdown();
  return 0;
}
