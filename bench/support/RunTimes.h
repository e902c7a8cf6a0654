#pragma once
// A console reporter that also keeps each benchmark's time, so a benchmark
// can print its ratio to a baseline measured in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench_support {

class RunTimes : public benchmark::ConsoleReporter {
 public:
  // Colour only on a terminal, so scripts can read the lines.
  RunTimes() : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      if (r.error_occurred) continue;
      bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      bool single = r.run_type == Run::RT_Iteration && r.iterations > 0;
      // A median, when there are repetitions, comes after them and wins.
      if (!median && !single) continue;
      const auto& name = r.run_name;
      const std::string key = name.function_name + (name.args.empty() ? "" : "/" + name.args);
      times_[key] = r.GetAdjustedRealTime();
      cpuTimes_[key] = r.GetAdjustedCPUTime();
    }
  }

  // Real time per iteration in the benchmark's unit, by its function name
  // and its arguments ("BM_Load/1000"); 0 when it did not run.
  double Of(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? 0.0 : it->second;
  }
  // The same for CPU time (the whole process's with MeasureProcessCPUTime).
  double CpuOf(const std::string& name) const {
    auto it = cpuTimes_.find(name);
    return it == cpuTimes_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, double> cpuTimes_;
};

// The arguments with `repetitions` runs of every benchmark, interleaved in
// random order and reported as aggregates, so that a slow spell of a shared
// machine falls on the benchmark and its baseline alike. Flags given on the
// command line come later and win. The strings live as long as the program.
inline std::vector<char*> InterleavedArgs(int argc, char** argv, int repetitions) {
  static std::vector<std::string> defaults;
  defaults = {"--benchmark_enable_random_interleaving=true",
              "--benchmark_repetitions=" + std::to_string(repetitions),
              "--benchmark_report_aggregates_only=true"};
  std::vector<char*> out{argv[0]};
  for (auto& d : defaults) out.push_back(d.data());
  for (int i = 1; i < argc; ++i) out.push_back(argv[i]);
  out.push_back(nullptr);
  return out;
}

// Which build ran: the game's own code, built as for the game, is what counts.
inline void PrintBuild() {
#ifdef DINO_BUILD_TYPE
  std::printf("build %s (%s), the game's build\n", DINO_BUILD_TYPE, DINO_BUILD_FLAGS);
#endif
  std::fflush(stdout);
}

// "ratio NAME VALUE goal <= GOAL", when both were measured.
inline void PrintRatio(const char* name, double ours, double base, double goal) {
  if (ours > 0 && base > 0) std::printf("ratio %s %.3f goal <= %g\n", name, ours / base, goal);
  std::fflush(stdout);
}

}  // namespace bench_support
