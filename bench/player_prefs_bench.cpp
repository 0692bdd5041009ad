// Cost of one PlayerPrefs write-through (an autocommit SQLite transaction in WAL mode with
// synchronous=NORMAL) and of a read, which goes to the store every time (another copy of the
// game may have changed the value). Game code sets prefs from button handlers and reads them
// when a scene starts, so both must stay well under a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/player_prefs.h"

namespace {

class TempStore {
 public:
  TempStore()
      : path_(std::filesystem::temp_directory_path() / ("marudo-prefs-bench-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    engine::PlayerPrefs::Open(path_.string());
  }
  ~TempStore() {
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(path_);
  }
  TempStore(const TempStore&) = delete;
  TempStore& operator=(const TempStore&) = delete;

 private:
  std::filesystem::path path_;
};

void BM_PlayerPrefsSetInt(benchmark::State& state) {
  TempStore store;
  int value = 0;
  for (auto _ : state) engine::PlayerPrefs::SetInt("Bench.Score", ++value);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayerPrefsSetInt);

void BM_PlayerPrefsGetInt(benchmark::State& state) {
  TempStore store;
  engine::PlayerPrefs::SetInt("Bench.Score", 42);
  for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt("Bench.Score"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayerPrefsGetInt);

}  // namespace

BENCHMARK_MAIN();
