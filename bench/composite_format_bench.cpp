// What composite formatting costs for a typical framework log line with two numeric
// arguments, and for the MessageArgs path an accepting output goes through.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "framework/core/composite_format.h"
#include "framework/core/message_args.h"

namespace {

// As in the other benchmarks here, an argument changes on each pass so that every line is
// formatted afresh, and DoNotOptimize keeps the unused result from being dropped.
void BM_LogLineIntAndInt(benchmark::State& state) {
  int done = 0;
  for (auto _ : state) {
    std::string line = Velmora::Format("[CP] Downloaded {0} of {1} files", ++done, 100);
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_LogLineIntAndInt);

void BM_LogLineIntAndFixedDouble(benchmark::State& state) {
  std::int64_t bytes = 1'048'576;
  double seconds = 0.125;
  for (auto _ : state) {
    // The first pass formats 1048577 and 0.126, which F2 rounds to 0.13.
    std::string line =
        Velmora::Format("[CP] Downloaded {0} bytes in {1:F2} s", ++bytes, seconds += 0.001);
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_LogLineIntAndFixedDouble);

void BM_LogLineIntAndDefaultDouble(benchmark::State& state) {
  int attempt = 0;
  double delay = 1.5;
  for (auto _ : state) {
    // Steps of 0.25 are exact in binary, so the default format gets short values: 1.75, then 2,
    // then 2.25.
    std::string line = Velmora::Format("[nimbo] Retry {0} in {1} s", ++attempt, delay += 0.25);
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_LogLineIntAndDefaultDouble);

void BM_MessageArgsTwoNumbers(benchmark::State& state) {
  int stage = 0;
  float progress = 0.5f;
  for (auto _ : state) {
    ++stage;
    progress += 0.01f;
    // Built anew on each pass, so the time covers filling the arguments as well as GetMessage. The
    // count is set by hand and must match the two filled slots.
    Velmora::FilteredLogger::MessageArgs args;
    args.format = "[Stage] {0} at {1:P0}";
    args.arg1.emplace(stage);
    args.arg2.emplace(progress);
    args.argsCount = 2;
    std::string line = args.GetMessage();
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_MessageArgsTwoNumbers);

}  // namespace

BENCHMARK_MAIN();
