// JsonDocument save and load of a 1 MB document against nlohmann/json with
// plain file streams (no atomic replacement, no checks).
#include <benchmark/benchmark.h>

#include "support/RunTimes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "data/JsonDocument.h"

namespace {

// The converters are templates over the JSON type, so the same field mapping serves JsonDocument
// and plain nlohmann::json. A new field has to be added to both functions to survive a round trip.
struct Entry {
  int id = 0;
  std::string name;
  double score = 0;
  dino::DateTime when{};
  std::vector<int> tags;
  template <class J>
  friend void to_json(J& j, const Entry& e) {
    j["id"] = e.id;
    j["name"] = e.name;
    j["score"] = e.score;
    j["when"] = e.when;
    j["tags"] = e.tags;
  }
  // at() throws on a missing key, so an incomplete entry fails the load instead of keeping default
  // values.
  template <class J>
  friend void from_json(const J& j, Entry& e) {
    j.at("id").get_to(e.id);
    j.at("name").get_to(e.name);
    j.at("score").get_to(e.score);
    j.at("when").get_to(e.when);
    j.at("tags").get_to(e.tags);
  }
};

struct Catalog {
  std::vector<Entry> entries;
  template <class J>
  friend void to_json(J& j, const Catalog& c) {
    j["entries"] = c.entries;
  }
  template <class J>
  friend void from_json(const J& j, Catalog& c) {
    j.at("entries").get_to(c.entries);
  }
};

// The fixed seed gives the same document on every run. The size is kept only when i is a multiple
// of 256, so the loop can end only there: if 1 MiB is passed at i = 5000, it goes on to i = 5120
// and returns 5121 entries.
Catalog MakeCatalog() {
  std::mt19937 rng(7);
  Catalog c;
  size_t bytes = 0;
  for (int i = 0; bytes < (1u << 20); ++i) {
    Entry e;
    e.id = i;
    e.name = "dinosaur drawing piece " + std::to_string(rng());
    // Dividing by 7 mostly gives long fractions, so number formatting and parsing get real work.
    e.score = static_cast<double>(rng()) / 7.0;
    e.when = dino::DateTime{std::chrono::milliseconds{1588328430000LL + i * 1000LL}};
    e.tags = {static_cast<int>(rng() % 100), i, 3};
    c.entries.push_back(e);
    bytes = dino::JsonUtils::ToJson(c).size();
    if (i % 256 != 0) bytes = 0;  // measure now and then only
  }
  return c;
}

const Catalog& Data() {
  static const Catalog c = MakeCatalog();
  return c;
}

// The directory is made and DINO_DATA_DIR set once, on the first call; later calls return the same
// path. The process id in the name keeps simultaneous runs apart.
std::filesystem::path Folder() {
  static const std::filesystem::path dir = [] {
    auto d =
        std::filesystem::temp_directory_path() / ("dino-bench-json-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    ::setenv("DINO_DATA_DIR", d.c_str(), 1);
    return d;
  }();
  return dir;
}

void BM_JsonDocument(benchmark::State& state) {
  // Called for its side effects: the variable must be set and the directory present before the
  // document is constructed.
  Folder();
  dino::JsonDocument<Catalog> doc("catalog");
  for (auto _ : state) {
    doc.Save(Data());
    doc.Load();
    benchmark::DoNotOptimize(doc.data.entries.size());
  }
}

void BM_PlainNlohmann(benchmark::State& state) {
  const auto path = Folder() / "plain.json";
  for (auto _ : state) {
    {
      // The inner scope closes the stream, which flushes the file before it is opened again for
      // reading.
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << nlohmann::json(Data()).dump();
    }
    Catalog back;
    {
      std::ifstream in(path, std::ios::binary);
      // Parses into a generic tree first, then copies it into the structs through the from_json
      // functions above.
      back = nlohmann::json::parse(in).get<Catalog>();
    }
    benchmark::DoNotOptimize(back.entries.size());
  }
}

// Medians of several runs: the machine is shared and noisy.
BENCHMARK(BM_JsonDocument)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainNlohmann)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  bench_support::PrintBuild();
  benchmark::Initialize(&argc, argv);
  Data();  // built once, outside the timings
  std::cout << "document bytes: " << dino::JsonUtils::ToJson(Data()).size() << "\n";
  bench_support::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  benchmark::Shutdown();
  // Only after both benchmarks, since each writes under this folder. The times are already held in
  // memory.
  std::filesystem::remove_all(Folder());
  bench_support::PrintRatio("json_document", times.Of("BM_JsonDocument"),
                            times.Of("BM_PlainNlohmann"), 1.2);
  return 0;
}
