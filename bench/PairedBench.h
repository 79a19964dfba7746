// Runs benchmarks in pairs, ours beside its anchor in the same run, and prints the ratio of
// their times per iteration after Google Benchmark's own table.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <vector>

using TBenchFunction = void (*)(benchmark::State&);

// One comparison: registered as "<name>/ours" and "<name>/<anchorName>".
struct TPair {
  const char* name;
  TBenchFunction ours;
  TBenchFunction anchor;
  const char* anchorName;
};

// Whether this is the short smoke run under CTest (VYND_BENCH_SMOKE=1).
inline bool benchSmokeRun()
{
  const char* smoke = std::getenv("VYND_BENCH_SMOKE");
  return smoke && std::strcmp(smoke, "1") == 0;
}

// Console output as usual, plus the time per iteration of every benchmark for the ratios.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred)
        continue;
      // With repetitions, the mean stands for the benchmark; otherwise its single run.
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
        fTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }

  void printRatios(std::span<const TPair> pairs, const char* heading) const
  {
    std::printf("\n%s\n", heading);
    for (const TPair& pair : pairs) {
      const auto ours = fTimes.find(std::string(pair.name) + "/ours");
      const auto anchor = fTimes.find(std::string(pair.name) + "/" + pair.anchorName);
      if (ours == fTimes.end() || anchor == fTimes.end() || anchor->second <= 0)
        continue;
      std::printf("  %-22s %8.2f  (vs %s)\n", pair.name, ours->second / anchor->second, pair.anchorName);
    }
  }

private:
  std::map<std::string, double> fTimes;
};

// The whole main of a paired benchmark program: registers the pairs in the given time unit,
// runs them (after prepare, which builds shared data outside the timings) and prints the
// ratios under heading.
inline int runPairedBenchmarks(int argc,
                               char** argv,
                               std::span<const TPair> pairs,
                               benchmark::TimeUnit unit,
                               const char* heading,
                               void (*prepare)() = nullptr)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  for (const TPair& pair : pairs) {
    benchmark::RegisterBenchmark((std::string(pair.name) + "/ours").c_str(), pair.ours)->Unit(unit);
    benchmark::RegisterBenchmark((std::string(pair.name) + "/" + pair.anchorName).c_str(), pair.anchor)->Unit(unit);
  }
  if (prepare)
    prepare();
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios(pairs, heading);
  benchmark::Shutdown();
  return 0;
}
